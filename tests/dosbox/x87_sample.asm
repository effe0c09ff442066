; Code for the x87 check to find: three x87 instructions among others, one
; of them behind a segment prefix, which NASM's 8086 mode all assembles.
cpu 8086
[map symbols x87_sample.map]
org 100h
	fld1
	mov ax, [es:bx]
	fstp dword [cs:bx]
	fwait
	ret
dos_code_end:
