// The program's own interrupt handlers. A divide fault or an overflow trap in
// the program becomes a run-time error report at the faulting instruction; a
// DOS critical error is only recorded, for the runtime to report after the
// DOS request has returned, because DOS may not be called from in here.

        .code16
        .text

// runtime::raise_error(std::uint8_t number, runtime::Location where)
#define RAISE_ERROR _ZN7runtime11raise_errorEhNS_8LocationE
#define DIVISION_BY_ZERO 11
#define OVERFLOW 6

        .globl  dos_divide_fault_handler
dos_divide_fault_handler:
        movb    $DIVISION_BY_ZERO, %al
        jmp     report_fault

        .globl  dos_overflow_handler
dos_overflow_handler:
        movb    $OVERFLOW, %al

// The fault came from the program's own code, so SS:SP is its stack; the
// report never returns here, so the interrupt frame (IP, CS, FLAGS) is taken
// apart for the location.
report_fault:
        movw    %cs, %bx
        movw    %bx, %ds
        movw    %bx, %es
        cld
        sti
        popw    %cx                     // offset of the faulting instruction
        popw    %dx                     // its segment
        popw    %bx                     // flags, not needed
        pushw   %cx                     // Location { segment, offset } ...
        pushw   %dx
        movzbl  %al, %eax               // ... after the number
        pushl   %eax
        calll   RAISE_ERROR

// DOS critical error: AH bit 7 clear means a disk, DI's low byte is the error
// code. Fail (AL = 3) needs DOS 3.1 or later and AH bit 3 (Fail allowed);
// otherwise Ignore (AL = 0). Only AL may change.
#define CRITICAL_CHARACTER_DEVICE 0x80
#define CRITICAL_FAIL_ALLOWED 0x08
#define ANSWER_IGNORE 0
#define ANSWER_FAIL 3
#define FIRST_DOS_WITH_FAIL 0x030A

        .globl  dos_critical_error_handler
dos_critical_error_handler:
        pushw   %bx
        movb    %ah, %bl
        movw    %di, %ax
        movb    %al, %cs:dos_critical_error_record + 2
        movb    $1, %cs:dos_critical_error_record
        testb   $CRITICAL_CHARACTER_DEVICE, %bl
        setz    %cs:dos_critical_error_record + 1
        movb    $ANSWER_IGNORE, %al
        cmpw    $FIRST_DOS_WITH_FAIL, %cs:dos_version_number
        jb      answer
        testb   $CRITICAL_FAIL_ALLOWED, %bl
        jz      answer
        movb    $ANSWER_FAIL, %al
answer:
        movb    %bl, %ah
        popw    %bx
        iret

        .bss
        // platform::CriticalError: pending, on_disk, code.
        .globl  dos_critical_error_record
dos_critical_error_record:
        .skip   3
        // Major * 256 + minor, kept by dos_version() for the handler above.
        .globl  dos_version_number
        .balign 2
dos_version_number:
        .skip   2

        .section .note.GNU-stack, "", @progbits
