; The translated samples (SAMPLES_CODE names the file) as a flat binary for
; the tests, laid out as QUORVANE.COM is, with the arithmetic helpers and
; the copies and fills they call. The map file gives the test every
; symbol's address.
cpu 8086
[map symbols samples.map]
%include "layout.inc"

section .text
%include "arithmetic.asm"
%include "memory.asm"
%include SAMPLES_CODE
