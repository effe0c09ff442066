; The rest of the requests that platform.h declares: the BIOS timer, the
; indexed ports, the program segment prefix and the code segment.
; Arguments arrive in AX, DX, CX and the word msp430_r15; results leave in
; AX (DX:AX for 32 bits). SI and DI are kept.

%include "registers.inc"

section .text

; std::uint32_t tick_count(): function 00h of the BIOS timer, CX:DX as
; DX:AX.
tick_count:
	xor ax, ax
	int 1Ah
	mov ax, dx
	mov dx, cx
	ret

; The index in CL written to AX's port with interrupts off, and DX left on
; the data port, for the access that must follow it at once; POPF after the
; access gives the interrupts back.
%macro select_index 0
	mov bx, dx
	mov dx, ax
	mov al, cl
	pushf
	cli
	out dx, al
	mov dx, bx
%endmacro

; std::uint8_t read_indexed_port(index_port, data_port, index)
read_indexed_port:
	select_index
	in al, dx
	popf
	mov ah, 0
	ret

; void write_indexed_port(index_port, data_port, index, value)
write_indexed_port:
	select_index
	mov al, [msp430_r15]
	out dx, al
	popf
	ret

; std::uint8_t psp_byte(std::uint8_t offset): DS is the program segment
; prefix's segment in a .COM program; the offset comes zero-extended.
psp_byte:
	xchg ax, bx
	mov al, [bx]
	mov ah, 0
	ret

; std::uint16_t code_segment()
code_segment:
	mov ax, cs
	ret
