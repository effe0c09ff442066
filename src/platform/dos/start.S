// Entry of QUORVANE.COM. DOS leaves CS = DS = ES = SS = the program segment
// prefix and only SP set; the C++ code needs zero upper halves of ESP and
// EBP, a zeroed .bss and room for the stack.
#include "memory_layout.h"

        .code16
        .section .text.entry, "ax"
        .globl _start
_start:
        movzwl  %sp, %esp
        xorl    %ebp, %ebp
        cld

        // What the program needs before anything can report: the image and
        // .bss to a paragraph end and the stack reserve. The memory DOS gave
        // ends at the segment in PSP word 2, and SP stands at that end when
        // DOS had less than 64 KiB to give. Room for the text space is the
        // runtime's to judge: it reports "Out of memory" itself.
        movw    $dos_memory_end + DOS_STACK_RESERVE, %bx
        cmpw    %bx, %sp
        jb      stack_overflow
        addw    $15, %bx
        rcrw    $1, %bx                 // the carry is bit 16 of the sum
        shrw    $3, %bx
        movw    DOS_PSP_MEMORY_TOP, %ax
        movw    %cs, %dx
        subw    %dx, %ax
        jb      stack_overflow
        cmpw    %bx, %ax
        jb      stack_overflow

        movw    $dos_bss_start, %di
        movw    $dos_bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movw    %sp, dos_stack_top

        // Global objects that need code to start (or to register their end).
        movw    $dos_init_array_start, %si
run_initialisers:
        cmpw    $dos_init_array_end, %si
        jae     initialised
        calll   *(%si)
        addw    $4, %si
        jmp     run_initialisers
initialised:

        pushl   $_ZN3app14program_driverEv
        calll   _ZN7runtime13start_programEPFvvE        // never returns

// The lowest layer's own fault: nothing above it is ready to report.
stack_overflow:
        movw    $stack_overflow_text, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4CFF, %ax
        int     $0x21
        // DOS 1.x has no function 4Ch and returns; end the old way.
        int     $0x20

        .section .rodata.stack_overflow_text, "a"
stack_overflow_text:
        .ascii  "\r\nrun-time error R6000\r\n- stack overflow\r\n$"

        .bss
        .globl  dos_stack_top
        .balign 2
dos_stack_top:
        .skip   2


        .section .note.GNU-stack, "", @progbits
