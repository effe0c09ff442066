# clang 14 calls llvm.returnaddress with an int, which is 16 bits on the
# MSP430, where the intrinsic takes i32; llvm-link then refuses the module.
# The calls are given the i32 argument that the intrinsic declares.
# Usage: cmake -DINPUT=raw.ll -DOUTPUT=fixed.ll -P msp430_ir_repair.cmake
file(READ ${INPUT} text)
string(REPLACE "@llvm.returnaddress(i16 " "@llvm.returnaddress(i32 " text "${text}")
file(WRITE ${OUTPUT} "${text}")
