; SCRDUMP.COM FILE: writes the 80 x 25 character cells (character byte,
; attribute byte) of the colour text screen at B800:0000 to FILE, so that a
; DOSBox run can show what a program drew on the screen. Exit code 0, or 1
; when FILE cannot be written.

cpu 8086
org 100h

COMMAND_TAIL equ 81h
COLOUR_DISPLAY equ 0B800h
SCREEN_BYTES equ 80 * 25 * 2

start:
	cld
	; The file name is the command tail's first word; a NUL after it
	; makes it the string that DOS wants.
	mov si, COMMAND_TAIL
skip_blanks:
	lodsb
	cmp al, ' '
	je skip_blanks
	lea dx, [si - 1]
find_end:
	cmp al, ' '
	je name_ends
	cmp al, 0Dh
	je name_ends
	lodsb
	jmp find_end
name_ends:
	mov byte [si - 1], 0

	mov ah, 3Ch                     ; create the file, DS:DX
	xor cx, cx
	int 21h
	jc failed
	mov bx, ax

	push ds
	mov ax, COLOUR_DISPLAY
	mov ds, ax
	xor dx, dx
	mov cx, SCREEN_BYTES
	mov ah, 40h                     ; write BX, DS:DX, CX bytes
	int 21h
	pop ds
	jc failed
	cmp ax, SCREEN_BYTES
	jne failed

	mov ah, 3Eh                     ; close BX
	int 21h
	mov ax, 4C00h
	int 21h
failed:
	mov ax, 4C01h
	int 21h
