; The MSP430 EABI helpers that the translated code calls for multiply,
; divide, remainder and 32-bit shifts, and LLVM's 32-bit multiply with an
; overflow check, in 8086 code. The MSP430 registers stand where the
; translator maps them: r12 in AX, r13 in DX, r14 in CX, r15 and r11 in the
; words msp430_r15 and msp430_r11 (defined by the includer). A 32-bit first
; operand or result is r12:r13, so DX:AX; a 32-bit second operand is
; r14:r15, so [msp430_r15]:CX. Every helper is called near and may change
; AX, BX, CX, DX, BP, the flags, msp430_r11 and msp430_r15; it keeps SI, DI,
; the segment registers, the direction flag and every other memory word but
; the int that __mulosi4's pointer names.
;
; Division by zero divides by zero: the DIV faults (INT 0) as a division in
; the program itself would. Every DIV here is in its two-byte register form
; and listed in arithmetic_divide_instructions, so the divide-fault handler
; can tell which one faulted and step back over it.

%include "registers.inc"

; A helper is assembled where the translated code calls it (the translator
; defines MSP430_CALLS_<name> for each call), and every one where no list
; of calls comes first (the tests' own wrappers of the helpers).
%ifndef MSP430_CALLS_LISTED
%define MSP430_CALLS___mspabi_mpyi
%define MSP430_CALLS___mspabi_divu
%define MSP430_CALLS___mspabi_remu
%define MSP430_CALLS___mspabi_divi
%define MSP430_CALLS___mspabi_remi
%define MSP430_CALLS___mspabi_mpyl
%define MSP430_CALLS___mulosi4
%define MSP430_CALLS___mspabi_divul
%define MSP430_CALLS___mspabi_remul
%define MSP430_CALLS___mspabi_divli
%define MSP430_CALLS___mspabi_remli
%define MSP430_CALLS___mspabi_slll
%define MSP430_CALLS___mspabi_srll
%define MSP430_CALLS___mspabi_sral
%endif
; What the helpers call among themselves, the callers first.
%ifdef MSP430_CALLS___mspabi_remli
%define MSP430_CALLS___mspabi_divli
%endif
%ifdef MSP430_CALLS___mspabi_divli
%define MSP430_CALLS___mspabi_divul
%endif
%ifdef MSP430_CALLS___mspabi_remul
%define MSP430_CALLS___mspabi_divul
%endif
%ifdef MSP430_CALLS___mspabi_remi
%define MSP430_CALLS___mspabi_divi
%endif
%ifdef MSP430_CALLS___mspabi_remu
%define MSP430_CALLS___mspabi_divu
%endif
%ifdef MSP430_CALLS___mulosi4
%define MSP430_CALLS___mspabi_mpyl
%endif

cpu 8086
section .text

%ifdef MSP430_CALLS___mspabi_mpyi
; r12 * r13, low word: the same for signed and unsigned operands.
__mspabi_mpyi:
        mul     dx
        ret
%endif

%ifdef MSP430_CALLS___mspabi_divu
; r12 / r13 unsigned: the quotient in AX, the remainder left in DX.
__mspabi_divu:
        mov     bx, dx
        xor     dx, dx
.divide:
        div     bx
        ret
%endif

%ifdef MSP430_CALLS___mspabi_remu
; r12 % r13 unsigned.
__mspabi_remu:
        call    __mspabi_divu
        mov     ax, dx
        ret
%endif

%ifdef MSP430_CALLS___mspabi_divi
; r12 / r13 signed, truncated toward zero: the quotient in AX, the remainder
; (with the dividend's sign) left in DX. IDIV would fault on -32768 / -1,
; which must wrap to -32768, and the 8086's IDIV faults on any quotient of
; -32768; so the magnitudes are divided unsigned (NEG leaves 8000h, right
; as an unsigned magnitude) and the signs put back.
__mspabi_divi:
        mov     bp, dx                  ; the divisor's sign, for the quotient's
        mov     cx, ax                  ; the dividend's sign, for both
        mov     bx, dx
        test    ax, ax
        jns     .dividend_positive
        neg     ax
.dividend_positive:
        test    bx, bx
        jns     .divisor_positive
        neg     bx
.divisor_positive:
        xor     dx, dx
.divide:
        div     bx
        test    cx, cx
        jns     .remainder_signed
        neg     dx
.remainder_signed:
        xor     cx, bp
        jns     .quotient_signed
        neg     ax
.quotient_signed:
        ret
%endif

%ifdef MSP430_CALLS___mspabi_remi
; r12 % r13 signed.
__mspabi_remi:
        call    __mspabi_divi
        mov     ax, dx
        ret
%endif

%ifdef MSP430_CALLS___mspabi_mpyl
; r12:r13 * r14:r15, low 32 bits: low * low in full, and the low words of
; the two cross products added to its high word; high * high only reaches
; bit 32 and above.
__mspabi_mpyl:
        mov     bx, dx
        mov     bp, ax
        mul     word [msp430_r15]
        xchg    ax, bx                  ; BX = low * high, AX = the high word
        mul     cx
        add     bx, ax
        mov     ax, bp
        mul     cx
        add     dx, bx
        ret
%endif

%ifdef MSP430_CALLS___mulosi4
; r12:r13 * r14:r15 signed, low 32 bits, as __mspabi_mpyl gives them; the
; third argument, which the caller passes on the stack (at [SP+2] on entry),
; points to an int set to 1 when the product does not fit in 32 bits and to
; 0 when it does. The magnitudes' product decides: from 2^32 it never fits;
; below, the product fits when it is 0 or its low 32 bits have the sign of
; the operands' signs multiplied.
__mulosi4:
        push    si
        push    di
        mov     si, ax
        mov     di, dx                  ; DI:SI = the first operand
        push    cx
        call    __mspabi_mpyl
        pop     cx
        mov     bx, [msp430_r15]        ; BX:CX = the second operand
        mov     [msp430_r11], ax
        mov     [msp430_r15], dx        ; the product's low 32 bits, for the end
        mov     bp, di
        xor     bp, bx                  ; the sign that a product that fits has
        ; The magnitudes, unsigned: NEG leaves 80000000h right as one.
        test    di, di
        jns     .first_positive
        neg     di
        neg     si
        sbb     di, 0
.first_positive:
        test    bx, bx
        jns     .second_positive
        neg     bx
        neg     cx
        sbb     bx, 0
.second_positive:
        test    di, di
        jz      .first_short
        test    bx, bx
        jnz     .overflow               ; both from 2^16: the product from 2^32
        xchg    si, cx
        xchg    di, bx
.first_short:
        ; SI * BX:CX, with SI below 2^16.
        mov     ax, si
        mul     bx
        test    dx, dx
        jnz     .overflow
        mov     bx, ax
        mov     ax, si
        mul     cx
        add     dx, bx
        jc      .overflow
        or      ax, dx
        jz      .fits
        mov     ax, [msp430_r15]
        xor     ax, bp
        js      .overflow
.fits:
        xor     cx, cx
        jmp     .store
.overflow:
        mov     cx, 1
.store:
        mov     bp, sp
        mov     bx, [bp+6]
        mov     [bx], cx
        mov     ax, [msp430_r11]
        mov     dx, [msp430_r15]
        pop     di
        pop     si
        ret
%endif

%ifdef MSP430_CALLS___mspabi_divul
; r12:r13 / r14:r15 unsigned: the quotient in DX:AX, the remainder left in
; CX:BX (high word in CX) for __mspabi_remul.
__mspabi_divul:
        cmp     word [msp430_r15], 0
        jne     .wide_divisor
        ; A divisor below 10000h: the high word first, then its remainder
        ; (below the divisor) with the low word, so neither DIV overflows.
        mov     bx, ax
        mov     ax, dx
        xor     dx, dx
.divide_high:
        div     cx
        xchg    ax, bx                  ; BX = the quotient's high word
.divide_low:
        div     cx
        xchg    dx, bx
        xor     cx, cx
        ret
        ; A divisor of 10000h or more leaves a quotient below 10000h. One DIV
        ; estimates it: the dividend halved (high word below 8000h) by the
        ; divisor's 16 bits from its highest set one (8000h or more), which
        ; cannot overflow. The estimate, shifted back into place and less
        ; one unless 0, is the quotient or one below it; the remainder left
        ; by multiplying back decides which.
.wide_divisor:
        push    si
        push    di
        mov     si, ax
        mov     di, dx                  ; DI:SI = the dividend
        mov     [msp430_r11], cx        ; the divisor's low word: CL counts shifts below
        mov     bx, [msp430_r15]
        xor     cx, cx
        ; CL = leading zero bits of the divisor's high word, found by halves;
        ; BX is shifted left by them as they are found.
        test    bh, bh
        jnz     .top_byte_set
        mov     bh, bl
        xor     bl, bl
        mov     cl, 8
.top_byte_set:
        test    bh, 0F0h
        jnz     .top_nibble_set
        add     cl, 4
        shl     bx, 1                   ; single shifts: CL holds the count
        shl     bx, 1
        shl     bx, 1
        shl     bx, 1
.top_nibble_set:
        test    bh, 0C0h
        jnz     .top_pair_set
        add     cl, 2
        shl     bx, 1
        shl     bx, 1
.top_pair_set:
        test    bh, bh
        js      .normalised
        inc     cx
        shl     bx, 1
.normalised:
        mov     dx, [msp430_r11]
        neg     cl
        add     cl, 16
        shr     dx, cl                  ; by 16 when no zeros: every x86 leaves 0
        or      bx, dx                  ; the divisor's 16 bits from its highest set one
        mov     ax, si
        mov     dx, di
        shr     dx, 1
        rcr     ax, 1
.divide_wide:
        div     bx
        dec     cl
        shr     ax, cl                  ; CL = 15 - leading zeros
        sub     ax, 1
        adc     ax, 0                   ; less one, except 0 stays 0
        mov     bx, ax                  ; BX = the quotient, or one below it
        mul     word [msp430_r15]
        mov     cx, ax
        mov     ax, bx
        mul     word [msp430_r11]
        add     dx, cx                  ; no carry: the product is at most the dividend
        sub     si, ax
        sbb     di, dx                  ; DI:SI = the remainder, below twice the divisor
        mov     ax, si
        mov     dx, di
        sub     ax, [msp430_r11]
        sbb     dx, [msp430_r15]
        jb      .wide_done
        inc     bx                      ; one divisor more fits
        mov     si, ax
        mov     di, dx
.wide_done:
        mov     ax, bx
        xor     dx, dx
        mov     bx, si
        mov     cx, di
        pop     di
        pop     si
        ret
%endif

%ifdef MSP430_CALLS___mspabi_remul
; r12:r13 % r14:r15 unsigned.
__mspabi_remul:
        call    __mspabi_divul
        mov     ax, bx
        mov     dx, cx
        ret
%endif

%ifdef MSP430_CALLS___mspabi_divli
; r12:r13 / r14:r15 signed, truncated toward zero: the quotient in DX:AX,
; the remainder (with the dividend's sign) left in CX:BX. The magnitudes go
; to __mspabi_divul, which has no sign to overflow: 80000000h / 1 there
; gives -80000000h / -1 its wrapped quotient 80000000h.
__mspabi_divli:
        mov     bx, [msp430_r15]
        push    dx                      ; the dividend's sign, for the remainder's
        xor     bx, dx
        push    bx                      ; the quotient's sign
        test    dx, dx
        jns     .dividend_positive
        neg     dx                      ; 32-bit NEG: the high word takes a borrow
        neg     ax                      ; unless the low word is 0
        sbb     dx, 0
.dividend_positive:
        mov     bx, [msp430_r15]
        test    bx, bx
        jns     .divisor_positive
        neg     bx
        neg     cx
        sbb     bx, 0
        mov     [msp430_r15], bx
.divisor_positive:
        call    __mspabi_divul
        pop     bp
        test    bp, bp
        jns     .quotient_signed
        neg     dx
        neg     ax
        sbb     dx, 0
.quotient_signed:
        pop     bp
        test    bp, bp
        jns     .remainder_signed
        neg     cx
        neg     bx
        sbb     cx, 0
.remainder_signed:
        ret
%endif

%ifdef MSP430_CALLS___mspabi_remli
; r12:r13 % r14:r15 signed.
__mspabi_remli:
        call    __mspabi_divli
        mov     ax, bx
        mov     dx, cx
        ret
%endif

%ifdef MSP430_CALLS___mspabi_slll
; r12:r13 shifted by r14 (CX). Below 16, each word is shifted by CL and the
; bits crossing between them are the other word shifted the other way by
; 16 - CL (by 16 when CL is 0, which every x86 takes as leaving 0). From 16
; the words move first, so no shift needs more than 15; from 32 nothing of
; the value is left (the sign in every bit, for __mspabi_sral). The whole
; of CX is compared: a count of 256 or more is not taken as its low byte.
__mspabi_slll:
        cmp     cx, 16
        jae     .from_16
        mov     bx, ax
        shl     ax, cl
        shl     dx, cl
        neg     cl
        add     cl, 16
        shr     bx, cl
        or      dx, bx
        ret
.from_16:
        cmp     cx, 32
        jae     .all_out
        mov     dx, ax
        xor     ax, ax
        sub     cl, 16
        shl     dx, cl
        ret
.all_out:
        xor     ax, ax
        xor     dx, dx
        ret
%endif

%ifdef MSP430_CALLS___mspabi_srll
__mspabi_srll:
        cmp     cx, 16
        jae     .from_16
        mov     bx, dx
        shr     ax, cl
        shr     dx, cl
        neg     cl
        add     cl, 16
        shl     bx, cl
        or      ax, bx
        ret
.from_16:
        cmp     cx, 32
        jae     .all_out
        mov     ax, dx
        xor     dx, dx
        sub     cl, 16
        shr     ax, cl
        ret
.all_out:
        xor     ax, ax
        xor     dx, dx
        ret
%endif

%ifdef MSP430_CALLS___mspabi_sral
__mspabi_sral:
        cmp     cx, 16
        jae     .from_16
        mov     bx, dx
        shr     ax, cl
        sar     dx, cl
        neg     cl
        add     cl, 16
        shl     bx, cl
        or      ax, bx
        ret
.from_16:
        cmp     cx, 32
        jb      .below_32
        mov     cl, 31                  ; past 31, every count leaves what 31 does
.below_32:
        mov     ax, dx
        cwd
        sub     cl, 16
        sar     ax, cl
        ret
%endif

; Where each DIV above stands, ended by 0: data, apart from the code, which
; the build's check of the code disassembles.
section .rodata
arithmetic_divide_instructions:
%ifdef MSP430_CALLS___mspabi_divu
        dw      __mspabi_divu.divide
%endif
%ifdef MSP430_CALLS___mspabi_divi
        dw      __mspabi_divi.divide
%endif
%ifdef MSP430_CALLS___mspabi_divul
        dw      __mspabi_divul.divide_high
        dw      __mspabi_divul.divide_low
        dw      __mspabi_divul.divide_wide
%endif
        dw      0
section .text
