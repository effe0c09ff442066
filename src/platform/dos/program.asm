; QUORVANE.COM: one 64 KiB segment from offset 100h, code first, then the
; read-only data, the data, and the .bss, which start-up zeroes. The C++ part
; comes translated (PROGRAM_CODE names the file); the machine-level parts
; are here.
cpu 8086
[map symbols QUORVANE.map]
org 100h

section .text
section .rodata follows=.text align=2
section .data follows=.rodata align=2
section .bss follows=.data nobits align=16

section .bss
dos_bss_start:

section .text
%include "start.asm"
%include "machine.asm"
%include "handlers.asm"
%include "arithmetic.asm"
%include "memory.asm"
%include PROGRAM_CODE

; The end of the code, for the build's check of it.
section .text
dos_code_end:

section .bss
	alignb 16
dos_memory_end:
