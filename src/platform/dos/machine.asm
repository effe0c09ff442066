; The machine-level requests of the DOS layer (machine.h). Arguments arrive
; in AX, DX, CX and the word msp430_r15, further ones on the stack; results
; leave in AX (DX:AX for 32 bits). SI and DI are kept.

%include "registers.inc"

section .text

; void dos_request(RequestRegisters* registers) / video_request /
; timer_request: the
; registers loaded from the structure at AX, the interrupt, and every
; register and the carry stored back.
%macro request 1
	push si
	push di
	push bp
	push es
	push ax
	mov bx, ax
	mov ax, [bx]
	mov cx, [bx+4]
	mov dx, [bx+6]
	mov si, [bx+8]
	mov di, [bx+10]
	mov bx, [bx+2]
	int %1
	pushf
	push bx
	mov bp, sp
	mov bx, [bp+4]
	mov [bx], ax
	mov [bx+4], cx
	mov [bx+6], dx
	mov [bx+8], si
	mov [bx+10], di
	pop word [bx+2]
	pop ax
	and ax, 1
	mov [bx+12], ax
	pop ax
	pop es
	pop bp
	pop di
	pop si
	ret
%endmacro

dos_request:
	request 21h

; Some BIOSes lose BP in the scroll and font requests, and the font request
; answers in ES:BP: both are given back.
video_request:
	request 10h

timer_request:
	request 1Ah

dos_terminate_without_code:
	int 20h

; std::uint32_t dos_get_vector(std::uint8_t number): ES:BX as DX:AX.
dos_get_vector:
	push es
	mov ah, 35h
	int 21h
	mov dx, es
	mov ax, bx
	pop es
	ret

; void dos_set_vector(std::uint8_t number, std::uint16_t offset, std::uint16_t segment)
dos_set_vector:
	push ds
	mov ds, cx
	mov ah, 25h
	int 21h
	pop ds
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

; std::uint16_t far_word(std::uint16_t segment, std::uint16_t offset)
far_word:
	push es
	mov es, ax
	mov bx, dx
	mov ax, [es:bx]
	pop es
	ret

; void far_cells(segment, offset, bytes, count, attribute): each byte with
; the attribute, as character cells; the attribute is the stack argument.
far_cells:
	push si
	push di
	push es
	mov es, ax
	mov di, dx
	mov si, cx
	mov cx, [msp430_r15]
	mov bx, sp
	mov ah, [bx+8]
.cell:
	lodsb
	stosw
	loop .cell
	pop es
	pop di
	pop si
	ret

; std::uint8_t psp_byte_at(std::uint8_t offset): DS is the program segment
; prefix's segment in a .COM program.
psp_byte_at:
	mov bl, al
	mov bh, 0
	mov al, [bx]
	mov ah, 0
	ret

code_segment_register:
	mov ax, cs
	ret
