; The program's own interrupt handlers. A divide fault or an overflow trap
; in the program becomes a run-time error report at the faulting
; instruction; a DOS critical error is only recorded, for the runtime to
; report after the DOS request has returned, because DOS may not be called
; from in here; a Ctrl-C or Ctrl-Break that DOS finds is let go.

section .text

; An 8086 or 8088 pushes the address after a faulting DIV, a 286 and later
; the DIV's own. Every DIV of the program is a two-byte register form listed
; in arithmetic_divide_instructions, so the address after one is moved back
; to it, and the report names the DIV on every processor.
dos_divide_fault_handler:
	mov al, FAULT_DIVISION_BY_ZERO
	pop dx                          ; IP as the processor pushed it
	mov bx, arithmetic_divide_instructions
.next:
	mov cx, [cs:bx]
	jcxz report_fault
	inc bx
	inc bx
	add cx, 2
	cmp cx, dx
	jne .next
	dec dx
	dec dx
	jmp report_fault

; INTO traps after the instruction, on every processor.
dos_overflow_handler:
	mov al, FAULT_OVERFLOW
	pop dx

; The fault came from the program's own code, so SS:SP is its stack and CS
; its code segment; the report never returns here, so the rest of the
; interrupt frame (CS, FLAGS) is dropped. quorvane_fault takes the number
; and the offset.
report_fault:
	pop bx
	pop bx
	mov bx, cs
	mov ds, bx
	mov es, bx
	cld
	sti
	mov ah, 0
	call quorvane_fault

; DOS critical error: AH bit 7 clear means a disk, DI's low byte is the error
; code. Fail (AL = 3) needs DOS 3.1 or later (dos_version, as start-up found
; it) and AH bit 3 (Fail allowed); otherwise Ignore (AL = 0). Only AL may
; change. The unit tests run this handler on a spread of DOS versions and
; hold its answer to the simulated DOS's rule (sim::carries_out_fail), which
; the native build's stand-in uses.
CRITICAL_CHARACTER_DEVICE equ 80h
CRITICAL_FAIL_ALLOWED equ 08h
ANSWER_IGNORE equ 0
ANSWER_FAIL equ 3

; The pending flag and the disk flag are one word, stored at once.
%if DOS_CRITICAL_ON_DISK != DOS_CRITICAL_PENDING + 1
%error the critical-error record's disk flag must follow its pending flag
%endif

dos_critical_error_handler:
	push bx
	mov bx, 0101h                   ; pending, on a disk
	test ah, CRITICAL_CHARACTER_DEVICE
	jz .disk
	mov bh, 0
.disk:
	mov [cs:dos_critical_error_record + DOS_CRITICAL_PENDING], bx
	mov bx, di
	mov [cs:dos_critical_error_record + DOS_CRITICAL_CODE], bl
	mov al, ANSWER_IGNORE
	cmp word [cs:dos_version], DOS_VERSION_FIRST_WITH_FAIL
	jb .answer
	test ah, CRITICAL_FAIL_ALLOWED
	jz .answer
	mov al, ANSWER_FAIL
.answer:
	pop bx
	iret

; DOS calls INT 23h for a Ctrl-C or Ctrl-Break that it finds. IRET with
; every register kept tells DOS to go on with the request, so no DOS ends
; the run halfway, with vectors pointing into freed memory.
dos_ctrl_break_handler:
	iret
