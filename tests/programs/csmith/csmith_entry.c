// The entry of a Csmith program (program.c, found on the include path):
// its main, then the checksum that main would have printed. The program
// is compiled with NOT_PRINT_CHECKSUM, and with MSP430 undefined, which
// keeps Csmith's header on its generic platform, free of inline assembly.
#define main csmith_main
#include "program.c"
#undef main

__attribute__((used)) uint32_t program_checksum(void) {
  csmith_main();
  return crc32_context ^ 0xFFFFFFFFUL;
}
