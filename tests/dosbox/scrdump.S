// SCRDUMP.COM FILE: writes the 80 x 25 character cells (character byte,
// attribute byte) of the colour text screen at B800:0000 to FILE, so that a
// DOSBox run can show what a program drew on the screen. Exit code 0, or 1
// when FILE cannot be written.

        .code16
        .section .text.entry, "ax"
        .globl  _start
_start:
        cld
        // The file name is the command tail's first word; a NUL after it
        // makes it the string that DOS wants.
        movw    $COMMAND_TAIL, %si
skip_blanks:
        lodsb
        cmpb    $' ', %al
        je      skip_blanks
        leaw    -1(%si), %dx
find_end:
        cmpb    $' ', %al
        je      name_ends
        cmpb    $'\r', %al
        je      name_ends
        lodsb
        jmp     find_end
name_ends:
        movb    $0, -1(%si)

        movb    $0x3C, %ah                      // create the file, DS:DX
        xorw    %cx, %cx
        int     $0x21
        jc      failed
        movw    %ax, %bx

        pushw   %ds
        movw    $COLOUR_DISPLAY, %ax
        movw    %ax, %ds
        xorw    %dx, %dx
        movw    $SCREEN_BYTES, %cx
        movb    $0x40, %ah                      // write BX, DS:DX, CX bytes
        int     $0x21
        popw    %ds
        jc      failed
        cmpw    $SCREEN_BYTES, %ax
        jne     failed

        movb    $0x3E, %ah                      // close BX
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21
failed:
        movw    $0x4C01, %ax
        int     $0x21

        .set    COMMAND_TAIL, 0x81
        .set    COLOUR_DISPLAY, 0xB800
        .set    SCREEN_BYTES, 80 * 25 * 2

        .section .note.GNU-stack, "", @progbits
