/* A whole program for mspdebug's simulator, in one image from the load
   address: start first, then the code, the read-only data and the data,
   the .bss last (zeroed by start, the image holds none of it). */
ENTRY(start)
SECTIONS {
  . = 0x0200;
  .text : { KEEP(*(.text.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss : {
    program_bss_start = .;
    *(.bss .bss.*) *(COMMON)
    program_bss_end = .;
  }
  /* The stack, from FFFAh down, keeps 8 KiB, as on the 8086 side. */
  ASSERT(program_bss_end <= 0xE000, "the program leaves the stack less than 8 KiB")
}
