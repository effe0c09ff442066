; The video BIOS requests (INT 10h), one entry each, as platform.h declares
; them, and the text screen's display memory. Arguments arrive in AX, DX,
; CX and the word msp430_r15, the result leaves in AX (DX:AX for 32 bits);
; AX goes to the BIOS with the function in AH and the sub-function, or 0, in
; AL.

%include "registers.inc"

COLOUR_DISPLAY equ 0B800h
MONOCHROME_DISPLAY equ 0B000h
MONOCHROME_MODE equ 7
BIOS_DATA equ 0040h
BIOS_ACTIVE_PAGE_START equ 004Eh

section .text

; void set_video_mode(std::uint8_t mode): the mode comes zero-extended, so
; AH is already 0, the function.
set_video_mode:

; INT 10h with BP and ES given back: some BIOSes lose BP in their scrolls,
; and the font request answers in ES:BP.
video_bios:
	push bp
	push es
	int 10h
	pop es
	pop bp
	ret

; std::uint32_t video_state_registers(): AL the mode, AH the columns, DL
; the page.
video_state_registers:
	mov ax, 0F00h
	call video_bios
	mov dl, bh
	ret

; std::uint8_t video_rows(): the last row in DL and 1, or 25 where DL stays
; 0, as a BIOS without the request leaves it.
video_rows:
	mov ax, 1130h
	xor bx, bx
	xor dx, dx
	call video_bios
	mov ax, 25
	test dl, dl
	jz .done
	mov al, dl
	inc al
.done:
	ret

; bool vga_present(): whether the display combination is answered, AL 1Ah.
vga_present:
	mov ax, 1A00h
	call video_bios
	cmp al, 1Ah
	mov ax, 0
	jne .done
	inc ax
.done:
	ret

; bool ega_present(): whether BL, 10h as asked, has changed.
ega_present:
	mov ax, 1200h
	mov bx, 0010h
	call video_bios
	cmp bl, 10h
	mov ax, 0
	je .done
	inc ax
.done:
	ret

; std::uint32_t cursor_state_registers(std::uint8_t page): the shape in the
; high word, the row and the column in the low word's high and low bytes.
cursor_state_registers:
	mov bh, al
	mov ax, 0300h
	call video_bios
	mov ax, dx
	mov dx, cx
	ret

; void set_cursor_position(std::uint8_t page, std::uint8_t row,
; std::uint8_t column)
set_cursor_position:
	mov bh, al
	mov dh, dl
	mov dl, cl
	mov ax, 0200h
	jmp video_bios

; void set_cursor_shape(std::uint16_t shape)
set_cursor_shape:
	mov cx, ax
	mov ax, 0100h
	jmp video_bios

; void scroll_up(std::uint8_t lines, std::uint8_t bottom,
; std::uint8_t right_column, std::uint8_t attribute): the block's corners
; with the row in the high byte, the top left (0, 0) in CX and the bottom
; right in DX.
scroll_up:
	mov dh, dl
	mov dl, cl
	xor cx, cx
	mov bh, [msp430_r15]
	mov ah, 06h
	jmp video_bios

; void bell(): teletype output of the bell character, page 0.
bell:
	mov ax, 0E07h
	xor bx, bx
	jmp video_bios

; void select_display(std::uint8_t mode): from the active page's start,
; which the BIOS keeps in its data area.
select_display:
	mov bx, COLOUR_DISPLAY
	cmp al, MONOCHROME_MODE
	jne .chosen
	mov bh, MONOCHROME_DISPLAY >> 8
.chosen:
	mov [display_segment], bx
	push es
	mov bx, BIOS_DATA
	mov es, bx
	mov bx, [es:BIOS_ACTIVE_PAGE_START]
	pop es
	mov [display_page_start], bx
	ret

; void draw_text(std::uint16_t cell, const std::uint8_t* bytes,
; std::uint16_t count, std::uint8_t attribute): each byte with the
; attribute, as character cells from `cell` of the selected page.
draw_text:
	jcxz .done
	push si
	push di
	push es
	mov di, ax
	shl di, 1
	add di, [display_page_start]
	mov si, dx
	mov ah, [msp430_r15]
	mov es, [display_segment]
.cell:
	lodsb
	stosw
	loop .cell
	pop es
	pop di
	pop si
.done:
	ret

section .data
	align 2, db 0
; The first page of the colour text display until the console selects one.
display_segment:
	dw COLOUR_DISPLAY

section .bss
	alignb 2
display_page_start:
	resw 1
