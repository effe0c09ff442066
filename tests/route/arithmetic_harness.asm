; The arithmetic helpers as a flat binary for the tests, loaded at 100h. Its
; first bytes are a table of entries, each an address and its name as a
; zero-ended string, ended by a zero address: the test finds the helpers,
; the divide table and the MSP430 register words there by name.

cpu 8086
org 100h
section .text

%macro entry 1
        dw      %1
        db      %str(%1), 0
%endmacro

symbols:
        entry   __mspabi_mpyi
        entry   __mspabi_divi
        entry   __mspabi_remi
        entry   __mspabi_divu
        entry   __mspabi_remu
        entry   __mspabi_mpyl
        entry   __mulosi4
        entry   __mspabi_divli
        entry   __mspabi_remli
        entry   __mspabi_divul
        entry   __mspabi_remul
        entry   __mspabi_slll
        entry   __mspabi_srll
        entry   __mspabi_sral
        entry   arithmetic_divide_instructions
        entry   msp430_r11
        entry   msp430_r15
        dw      0

; In the program, its register file defines these.
msp430_r11:
        dw      0
msp430_r15:
        dw      0

%include "../../src/platform/dos/arithmetic.asm"
