/* csmith 2.3.0 --seed 16, with the options of tests/programs/csmith/csmith_program.cpp,
   reduced by C-Vise (bench/csmith-reduce.sh); at -Oz: refused: bis: no form with the status word r2 as its source */
#include "csmith.h"
struct {
  int32_t f2;
} g_476;
struct {
  int32_t f4;
} g_131, g_387;
uint16_t g_509, func_7___trans_tmp_1;
int32_t func_7() {
  int8_t l_611 = g_476.f2 = 3;
  for (; g_476.f2 >= 0; g_476.f2 -= 1) {
    uint32_t *l_641 = &g_131.f4;
    func_7___trans_tmp_1 = safe_add_func_uint32_t_u_u(g_509++, l_611);
    *l_641 = safe_lshift_func_uint8_t_u_u(51, func_7___trans_tmp_1) >= 5;
  }
  return g_387.f4;
}
void main() { func_7(); }
