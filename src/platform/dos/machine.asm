; The rest of the DOS layer's machine-level parts (machine.h): the BIOS
; timer, the indexed ports, the program segment prefix and the code segment.
; Arguments arrive in AX, DX, CX and the word msp430_r15; results leave in
; AX (DX:AX for 32 bits). SI and DI are kept.

%include "registers.inc"

section .text

; std::uint32_t bios_tick_count(): function 00h of the BIOS timer, CX:DX
; as DX:AX.
bios_tick_count:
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

; std::uint8_t port_read_indexed(index_port, data_port, index)
port_read_indexed:
	select_index
	in al, dx
	popf
	mov ah, 0
	ret

; void port_write_indexed(index_port, data_port, index, value)
port_write_indexed:
	select_index
	mov al, [msp430_r15]
	out dx, al
	popf
	ret

; std::uint8_t psp_byte_at(std::uint8_t offset): DS is the program segment
; prefix's segment in a .COM program; the offset comes zero-extended.
psp_byte_at:
	xchg ax, bx
	mov al, [bx]
	mov ah, 0
	ret

code_segment_register:
	mov ax, cs
	ret
