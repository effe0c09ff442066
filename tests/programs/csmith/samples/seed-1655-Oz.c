/* csmith 2.3.0 --seed 1655, with the options of tests/programs/csmith/csmith_program.cpp,
   reduced by C-Vise (bench/csmith-reduce.sh); at -Oz: refused: the flags are read after label L but set before it */
#include "csmith.h"
int32_t g_2[][1];
uint32_t g_133, g_478;
uint32_t **g_755[][6];
uint32_t ***g_754 = &g_755[0][5];
int32_t *g_1097[];
const uint32_t *func_38();
int32_t func_1() {
  int32_t l_1074[3];
  for (; g_2[0][0]; ++g_2[0][0]) {
    int32_t **l_1253 = &g_1097[1];
    *l_1253 = func_38(g_754);
    int16_t l_1260 = 52439;
    for (; g_133 <= 7; g_133 += 1) {
      int32_t *l_1282 = &l_1074[2];
      *l_1282 |= g_478 <= 0;
      ***g_754 = safe_mul_func_int16_t_s_s(*l_1282, l_1260);
    }
  }
  return 3;
}
const uint32_t *func_38(uint32_t *p_39) { return p_39; }
void main() { func_1(); }
