// Computed gotos: a small interpreter that dispatches on a table of label
// addresses (goto *table[op]). Every label but the first is reached by the
// indirect jump alone; the first follows the function's entry. The
// interpreter's stack is an array on the machine's stack, indexed by the
// code, which every label reads, and some labels call a run-time helper
// first (a 32-bit multiply), after which the frame must be found again.
#include <stdint.h>

namespace {

volatile uint8_t code[] = {1, 2, 3, 1, 4, 2, 5, 3, 1, 4, 5, 2, 0};
volatile uint16_t seed = 0x2468;

[[gnu::noinline]] uint32_t interpret(uint16_t start) {
  static void* const operations[] = {&&stop, &&add, &&rotate, &&multiply, &&store, &&fold};
  uint16_t stack[4] = {start, static_cast<uint16_t>(start ^ 0x1111), 7, 0};
  uint32_t total = start;
  unsigned at = 0;
next:
  goto* operations[code[at++]];
add:
  stack[at & 3] += stack[(at + 1) & 3];
  total += stack[at & 3];
  goto next;
rotate : {
  uint16_t& top = stack[(at + 2) & 3];
  top = static_cast<uint16_t>(top << 5 | top >> 11);
  total ^= top;
  goto* operations[code[at++]];
}
multiply:
  total = total * (stack[at & 3] | 1u);
  stack[(at + 3) & 3] ^= static_cast<uint16_t>(total >> 16);
  goto* operations[code[at++]];
store:
  stack[(at + 1) & 3] = static_cast<uint16_t>(total);
  goto* operations[code[at++]];
fold:
  total += static_cast<uint32_t>(stack[at & 3]) * 0x10003u;
  goto* operations[code[at++]];
stop:
  return total + stack[0] + stack[1] + stack[2] + stack[3];
}

}  // namespace

extern "C" [[gnu::used]] uint32_t program_checksum() {
  return interpret(seed);
}
