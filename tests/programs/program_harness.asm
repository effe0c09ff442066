; A translated whole program (PROGRAM_CODE names the file) as a flat binary
; for the CPU emulator, laid out as QUORVANE.COM is, with the DOS build's
; own arithmetic helpers and copies and fills. PROGRAM_MAP names the map,
; which gives the runner the entry and program_end, the end of the .bss.
cpu 8086
[map symbols PROGRAM_MAP]
%include "layout.inc"

section .text
%include "arithmetic.asm"
%include "memory.asm"
%include PROGRAM_CODE

section .bss
program_end:
