// The start of a whole program on mspdebug's simulator, whose memory reads
// FFh where the image puts nothing: the .bss zeroed (program.ld bounds it),
// then the program's entry, whose 32-bit result start returns. The runner
// calls start first thing; program.ld puts it at the image's start.
#include <stdint.h>

extern unsigned char program_bss_start[];
extern unsigned char program_bss_end[];

uint32_t program_checksum(void);

__attribute__((section(".text.start"))) uint32_t start(void) {
  for (unsigned char* at = program_bss_start; at != program_bss_end; ++at) *at = 0;
  return program_checksum();
}
