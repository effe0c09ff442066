; The C library functions that compiled code calls for copies and fills of
; whole objects, on the 8086's string instructions. Arguments in AX, DX, CX;
; the result, the destination, in AX. ES is DS in the program.

%include "registers.inc"

; Each is assembled where the translated code calls it, and every one where
; no list of calls comes first (the tests' wrappers), as in arithmetic.asm.
%ifndef MSP430_CALLS_LISTED
%define MSP430_CALLS_memcpy
%define MSP430_CALLS_memmove
%define MSP430_CALLS_memset
%endif

section .text

%ifdef MSP430_CALLS_memcpy
; void* memcpy(void* to, const void* from, size_t count)
memcpy:
	push si
	push di
	mov di, ax
	mov si, dx
	rep movsb
	pop di
	pop si
	ret
%endif

%ifdef MSP430_CALLS_memmove
; void* memmove(void* to, const void* from, size_t count): backwards when
; the destination starts inside the source.
memmove:
	push si
	push di
	mov di, ax
	mov si, dx
	cmp di, si
	jbe .forward
	add si, cx
	add di, cx
	dec si
	dec di
	std
	rep movsb
	cld
	jmp .done
.forward:
	rep movsb
.done:
	pop di
	pop si
	ret
%endif

%ifdef MSP430_CALLS_memset
; void* memset(void* to, int byte, size_t count)
memset:
	push di
	mov di, ax
	mov bx, ax
	mov al, dl
	rep stosb
	mov ax, bx
	pop di
	ret
%endif
