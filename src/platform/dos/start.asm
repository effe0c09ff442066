; Entry of QUORVANE.COM. DOS leaves CS = DS = ES = SS = the program segment
; prefix and only SP set; the program needs a zeroed .bss and room for its
; stack before anything can report.

section .text

start:
	cld
	; The image and .bss to a paragraph end and the stack reserve. The
	; memory DOS gave ends at the segment in PSP word 2, and SP stands at
	; that end when DOS had less than 64 KiB to give. Room for the text
	; space is the runtime's to judge: it reports "Out of memory" itself.
	; The data end is a paragraph end, and the reserve whole paragraphs.
%if DOS_STACK_RESERVE % 16
%error the stack reserve must be whole paragraphs
%endif
	mov bx, dos_memory_end + DOS_STACK_RESERVE
	cmp sp, bx
	jb stack_overflow
	mov cl, 4
	shr bx, cl
	mov ax, [DOS_PSP_MEMORY_TOP]
	mov dx, cs
	sub ax, dx
	jb stack_overflow
	cmp ax, bx
	jb stack_overflow

	mov di, dos_bss_start
	mov cx, dos_memory_end - dos_bss_start
	xor al, al
	rep stosb
	mov [dos_stack_top], sp

	call quorvane_start             ; never returns

; The lowest layer's own fault: nothing above it is ready to report.
stack_overflow:
	mov dx, stack_overflow_text
	mov ah, 09h
	int 21h
	mov ax, 4CFFh
	int 21h
	; DOS 1.x has no function 4Ch and returns; end the old way.
	int 20h

section .rodata
stack_overflow_text:
	db 13, 10, "run-time error R6000", 13, 10, "- stack overflow", 13, 10, "$"

section .bss
dos_stack_top:
	resw 1
