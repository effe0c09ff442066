; The translated samples (SAMPLES_CODE names the file) as a flat binary for
; the tests, laid out as QUORVANE.COM is, with the arithmetic helpers and
; the copies and fills they call. The map file gives the test every symbol's address.
cpu 8086
[map symbols samples.map]
org 100h

section .text
section .rodata follows=.text align=2
section .data follows=.rodata align=2
section .bss follows=.data nobits align=16

section .text
%include "arithmetic.asm"
%include "memory.asm"
%include SAMPLES_CODE
