; The DOS requests (INT 21h), one entry each, as platform.h declares them.
; Arguments arrive in AX, DX, CX and the word msp430_r15, the result leaves
; in AX (DX:AX for 32 bits); AX goes to DOS with the function in AH and the
; sub-function, or 0, in AL. DOS gives back every register it does not
; answer in, so SI, DI, BP and ES are kept.

%include "registers.inc"

section .text

; std::uint16_t ask_dos_version(): AL major, AH minor from DOS, as one word,
; major * 256 + minor, kept in dos_version.
ask_dos_version:
	mov ax, 3000h
	int 21h
	xchg al, ah
	mov [dos_version], ax
	ret

; std::uint16_t device_information(std::uint16_t handle): 0 when refused.
device_information:
	mov bx, ax
	mov ax, 4400h
	int 21h
	mov ax, dx
	jnc .done
	xor ax, ax
.done:
	ret

; bool break_check(): whether DL is not 0.
break_check:
	mov ax, 3300h
	int 21h
	xor ax, ax
	cmp al, dl                      ; carry when DL is not 0
	adc ax, ax
	ret

; void set_break_check(bool on)
set_break_check:
	mov dx, ax
	mov ax, 3301h
	int 21h
	ret

; void direct_console_output(std::uint8_t byte)
direct_console_output:
	mov dx, ax
	mov ax, 0600h
	int 21h
	ret

; std::uint8_t flush_and_read_key()
flush_and_read_key:
	mov ax, 0C07h
	int 21h
	mov ah, 0
	ret

; std::uint16_t write_handle(std::uint16_t handle, const std::uint8_t* bytes,
; std::uint16_t count): the bytes written, 0 when refused.
write_handle:
	mov bx, ax
	mov ax, 4000h
	int 21h
	jnc .done
	xor ax, ax
.done:
	ret

; void commit_file(std::uint16_t handle)
commit_file:
	mov bx, ax
	mov ax, 6800h
	int 21h
	ret

; std::uint16_t duplicate_handle(std::uint16_t handle): FFFFh when refused.
duplicate_handle:
	mov bx, ax
	mov ax, 4500h
	int 21h
	jnc .done
	mov ax, 0FFFFh
.done:
	ret

; void close_handle(std::uint16_t handle)
close_handle:
	mov bx, ax
	mov ax, 3E00h
	int 21h
	ret

; std::uint32_t get_date_registers(): the year in the high word, the month
; and the day in the low word's high and low bytes.
get_date_registers:
	mov ax, 2A00h
	int 21h
	mov ax, dx
	mov dx, cx
	ret

; std::uint8_t set_date_registers(std::uint16_t year, std::uint8_t month,
; std::uint8_t day): AL, 0 when DOS took the date.
set_date_registers:
	mov dh, dl
	mov dl, cl
	mov cx, ax
	mov ax, 2B00h
	int 21h
	mov ah, 0
	ret

; std::uint32_t get_time_registers(): the hours and minutes in the high
; word's high and low bytes, the seconds and hundredths in the low word's.
get_time_registers:
	mov ax, 2C00h
	int 21h
	mov ax, dx
	mov dx, cx
	ret

; std::uint8_t set_time_registers(std::uint16_t hours_minutes,
; std::uint16_t seconds_hundredths): AL, 0 when DOS took the time.
set_time_registers:
	mov cx, ax
	mov ax, 2D00h
	int 21h
	mov ah, 0
	ret

; std::uint32_t get_vector_registers(std::uint8_t number): ES:BX as DX:AX.
get_vector_registers:
	push es
	mov ah, 35h
	int 21h
	mov dx, es
	mov ax, bx
	pop es
	ret

; void set_vector_registers(std::uint8_t number, std::uint16_t offset,
; std::uint16_t segment): DS:DX the entry.
set_vector_registers:
	push ds
	mov ds, cx
	mov ah, 25h
	int 21h
	pop ds
	ret

; void terminate(std::uint8_t exit_code): never returns.
terminate:
	mov ah, 4Ch
	int 21h

; void terminate_without_code(): for DOS 1, which has no 4Ch.
terminate_without_code:
	int 20h

section .bss
	alignb 2
dos_version:
	resw 1
