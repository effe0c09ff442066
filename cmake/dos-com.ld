/* A DOS .COM image: one segment shared by code, data and stack; DOS loads the
   file at offset 100h behind the program segment prefix and jumps to its
   first byte. The .bss is not in the file; start-up zeroes it. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  . = 0x100;

  .text : {
    KEEP(*(.text.entry))
    *(.text .text.*)
  }

  .rodata : {
    *(.rodata .rodata.*)
  }

  .data : {
    dos_init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array .ctors))
    dos_init_array_end = .;
    *(.data .data.*)
  }

  dos_image_end = .;

  .bss (NOLOAD) : {
    dos_bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    dos_bss_end = .;
  }

  /* Where the memory after the program starts: the text space. */
  dos_memory_end = ALIGN(dos_bss_end, 16);

  /DISCARD/ : {
    *(.eh_frame .eh_frame_hdr .comment .note .note.*)
    *(.fini_array .fini_array.* .dtors)
  }
}
