// LOWMEM.COM KILOBYTES: runs QUORVANE.COM (no argument) with only about
// KILOBYTES of memory left for it, so that a DOSBox run can show what the
// program does when DOS gives it less than it needs. Its exit code is the
// program's, or 250 when the program could not be started.

        .code16
        .section .text.entry, "ax"
        .globl  _start
_start:
        cld
        movw    $OWN_STACK_TOP, %sp

        // KILOBYTES, in decimal, from the command tail.
        movw    $COMMAND_TAIL, %si
        xorw    %bx, %bx
read_digit:
        lodsb
        cmpb    $' ', %al
        je      read_digit
        subb    $'0', %al
        jb      digits_read
        cmpb    $9, %al
        ja      digits_read
        imulw   $10, %bx, %bx
        xorb    %ah, %ah
        addw    %ax, %bx
        jmp     read_digit
digits_read:
        shlw    $6, %bx                         // paragraphs in a kilobyte
        movw    %bx, wanted_paragraphs

        // Keep only this program's own block, then take all free memory
        // but the wanted amount, which is then what DOS has to give.
        movw    $OWN_PARAGRAPHS, %bx
        movb    $0x4A, %ah                      // resize the block at ES
        int     $0x21
        jc      failed
        movw    $0xFFFF, %bx
        movb    $0x48, %ah                      // fails, BX = largest block
        int     $0x21
        subw    wanted_paragraphs, %bx
        jbe     failed
        movb    $0x48, %ah
        int     $0x21
        jc      failed

        movw    %cs, tail_segment
        movw    %cs, fcb1_segment
        movw    %cs, fcb2_segment
        movw    %sp, saved_sp
        movw    $program_name, %dx
        movw    $exec_parameters, %bx
        movw    $0x4B00, %ax                    // load and run DS:DX
        int     $0x21
        // DOS 2 keeps only CS:IP across the call.
        movw    %cs, %bx
        movw    %bx, %ds
        movw    %bx, %es
        cli
        movw    %bx, %ss
        movw    saved_sp, %sp
        sti
        jc      failed
        movb    $0x4D, %ah                      // the program's exit code
        int     $0x21
        movb    $0x4C, %ah
        int     $0x21
failed:
        movw    $0x4C00 + NOT_STARTED, %ax
        int     $0x21

        .set    COMMAND_TAIL, 0x81
        .set    OWN_STACK_TOP, 0x0FFE
        .set    OWN_PARAGRAPHS, 0x0100
        .set    NOT_STARTED, 250

        .data
exec_parameters:
        .word   0                               // the same environment
        .word   empty_tail
tail_segment:
        .word   0
        .word   0x5C                            // the file control blocks
fcb1_segment:
        .word   0
        .word   0x6C
fcb2_segment:
        .word   0
empty_tail:
        .byte   0, '\r'
program_name:
        .asciz  "QUORVANE.COM"

        .bss
wanted_paragraphs:
        .skip   2
saved_sp:
        .skip   2

        .section .note.GNU-stack, "", @progbits
