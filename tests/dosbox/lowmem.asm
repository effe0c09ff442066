; LOWMEM.COM KILOBYTES: runs QUORVANE.COM (no argument) with only about
; KILOBYTES of memory left for it, so that a DOSBox run can show what the
; program does when DOS gives it less than it needs. Its exit code is the
; program's, or 250 when the program could not be started.

cpu 8086
org 100h

COMMAND_TAIL equ 81h
OWN_STACK_TOP equ 0FFEh
OWN_PARAGRAPHS equ 100h
NOT_STARTED equ 250

section .text
start:
	cld
	mov sp, OWN_STACK_TOP

	; KILOBYTES, in decimal, from the command tail.
	mov si, COMMAND_TAIL
	xor bx, bx
read_digit:
	lodsb
	cmp al, ' '
	je read_digit
	sub al, '0'
	jb digits_read
	cmp al, 9
	ja digits_read
	shl bx, 1                       ; ten times: twice, plus eight times
	mov cx, bx
	shl bx, 1
	shl bx, 1
	add bx, cx
	xor ah, ah
	add bx, ax
	jmp read_digit
digits_read:
	mov cl, 6                       ; paragraphs in a kilobyte
	shl bx, cl
	mov [wanted_paragraphs], bx

	; Keep only this program's own block, then take all free memory
	; but the wanted amount, which is then what DOS has to give.
	mov bx, OWN_PARAGRAPHS
	mov ah, 4Ah                     ; resize the block at ES
	int 21h
	jc failed
	mov bx, 0FFFFh
	mov ah, 48h                     ; fails, BX = largest block
	int 21h
	sub bx, [wanted_paragraphs]
	jbe failed
	mov ah, 48h
	int 21h
	jc failed

	mov [tail_segment], cs
	mov [fcb1_segment], cs
	mov [fcb2_segment], cs
	mov [saved_sp], sp
	mov dx, program_name
	mov bx, exec_parameters
	mov ax, 4B00h                   ; load and run DS:DX
	int 21h
	; DOS 2 keeps only CS:IP across the call.
	mov bx, cs
	mov ds, bx
	mov es, bx
	cli
	mov ss, bx
	mov sp, [saved_sp]
	sti
	jc failed
	mov ah, 4Dh                     ; the program's exit code
	int 21h
	mov ah, 4Ch
	int 21h
failed:
	mov ax, 4C00h + NOT_STARTED
	int 21h

section .data
exec_parameters:
	dw 0                            ; the same environment
	dw empty_tail
tail_segment:
	dw 0
	dw 5Ch                          ; the file control blocks
fcb1_segment:
	dw 0
	dw 6Ch
fcb2_segment:
	dw 0
empty_tail:
	db 0, 0Dh
program_name:
	db "QUORVANE.COM", 0

section .bss
wanted_paragraphs:
	resw 1
saved_sp:
	resw 1
