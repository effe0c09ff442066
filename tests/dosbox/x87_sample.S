// Code for the x87 check to find: three x87 instructions among others, one
// of them behind a prefix, and an FS override that is no x87 instruction.
        .code16
        .text
        .globl  x87_sample
x87_sample:
        fld1
        movw    %fs:(%bx), %ax
        addr32 fstps (%eax)
        fwait
        ret

        .section .note.GNU-stack, "", @progbits
