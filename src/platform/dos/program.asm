; QUORVANE.COM. The C++ part comes translated (PROGRAM_CODE names the
; file); the machine-level parts are here.
cpu 8086
[map symbols QUORVANE.map]
%include "layout.inc"

section .bss
dos_bss_start:

section .text
%include "start.asm"
%include "dos_requests.asm"
%include "video_requests.asm"
%include "machine.asm"
%include "handlers.asm"
; The translated code first names the helpers it calls, which the helpers'
; files then assemble.
%include PROGRAM_CODE
%include "arithmetic.asm"
%include "memory.asm"

; The end of the code, for the build's check of it.
section .text
dos_code_end:

section .bss
	alignb 16
dos_memory_end:
