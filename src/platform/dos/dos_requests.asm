; The DOS requests (INT 21h), one entry each, as machine.h declares them.
; Arguments arrive in AX, DX, CX and the word msp430_r15, the result leaves
; in AX (DX:AX for 32 bits); AX goes to DOS with the function in AH and the
; sub-function, or 0, in AL. DOS gives back every register it does not
; answer in, so SI, DI, BP and ES are kept.

%include "registers.inc"

section .text

; std::uint16_t dos_get_version(): AH major, AL minor, the version as one
; word, major * 256 + minor, as the critical-error handler reads it too.
dos_get_version:
	mov ax, 3000h
	int 21h
	xchg al, ah
	mov [dos_version_number], ax
	ret

; std::uint16_t dos_device_information(std::uint16_t handle): 0 when refused.
dos_device_information:
	mov bx, ax
	mov ax, 4400h
	int 21h
	mov ax, dx
	jnc .done
	xor ax, ax
.done:
	ret

; bool dos_break_check(): whether DL is not 0.
dos_break_check:
	mov ax, 3300h
	int 21h
	xor ax, ax
	cmp al, dl                      ; carry when DL is not 0
	adc ax, ax
	ret

; void dos_set_break_check(bool on)
dos_set_break_check:
	mov dx, ax
	mov ax, 3301h
	int 21h
	ret

; void dos_direct_console_output(std::uint8_t byte)
dos_direct_console_output:
	mov dx, ax
	mov ax, 0600h
	int 21h
	ret

; std::uint8_t dos_flush_and_read_key()
dos_flush_and_read_key:
	mov ax, 0C07h
	int 21h
	mov ah, 0
	ret

; std::uint16_t dos_write_handle(std::uint16_t handle,
; const std::uint8_t* bytes, std::uint16_t count): the bytes written, 0 when
; refused.
dos_write_handle:
	mov bx, ax
	mov ax, 4000h
	int 21h
	jnc .done
	xor ax, ax
.done:
	ret

; void dos_commit_file(std::uint16_t handle)
dos_commit_file:
	mov bx, ax
	mov ax, 6800h
	int 21h
	ret

; std::uint16_t dos_duplicate_handle(std::uint16_t handle): FFFFh when
; refused.
dos_duplicate_handle:
	mov bx, ax
	mov ax, 4500h
	int 21h
	jnc .done
	mov ax, 0FFFFh
.done:
	ret

; void dos_close_handle(std::uint16_t handle)
dos_close_handle:
	mov bx, ax
	mov ax, 3E00h
	int 21h
	ret

; std::uint32_t dos_get_date(): the year in the high word, the month and
; the day in the low word's high and low bytes.
dos_get_date:
	mov ax, 2A00h
	int 21h
	mov ax, dx
	mov dx, cx
	ret

; std::uint8_t dos_set_date(std::uint16_t year, std::uint8_t month,
; std::uint8_t day): AL, 0 when DOS took the date.
dos_set_date:
	mov dh, dl
	mov dl, cl
	mov cx, ax
	mov ax, 2B00h
	int 21h
	mov ah, 0
	ret

; std::uint32_t dos_get_time(): the hours and minutes in the high word's
; high and low bytes, the seconds and hundredths in the low word's.
dos_get_time:
	mov ax, 2C00h
	int 21h
	mov ax, dx
	mov dx, cx
	ret

; std::uint8_t dos_set_time(std::uint16_t hours_minutes,
; std::uint16_t seconds_hundredths): AL, 0 when DOS took the time.
dos_set_time:
	mov cx, ax
	mov ax, 2D00h
	int 21h
	mov ah, 0
	ret

; std::uint32_t dos_get_vector(std::uint8_t number): ES:BX as DX:AX.
dos_get_vector:
	push es
	mov ah, 35h
	int 21h
	mov dx, es
	mov ax, bx
	pop es
	ret

; void dos_set_vector(std::uint8_t number, std::uint16_t offset,
; std::uint16_t segment): DS:DX the entry.
dos_set_vector:
	push ds
	mov ds, cx
	mov ah, 25h
	int 21h
	pop ds
	ret

; void dos_terminate(std::uint8_t exit_code): never returns.
dos_terminate:
	mov ah, 4Ch
	int 21h

; void dos_terminate_without_code(): for DOS 1, which has no 4Ch.
dos_terminate_without_code:
	int 20h

section .bss
	alignb 2
dos_version_number:
	resw 1
