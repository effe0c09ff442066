# Fails when the code of PROGRAM (an ELF of 16-bit code) holds any x87
# instruction: QUORVANE.COM must run on machines without a math coprocessor.
# Usage: cmake -DOBJDUMP=objdump -DPROGRAM=file.elf -P check_no_x87.cmake
execute_process(
  COMMAND ${OBJDUMP} -d -M i8086 --no-show-raw-insn ${PROGRAM}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump could not disassemble ${PROGRAM}")
endif()

# Instruction lines read "  addr:<TAB>mnemonic operands"; prefixes that
# objdump prints on their own come before the mnemonic. Every x87 mnemonic
# starts with f (fld, fstp, fwait, ...) or is wait; fs alone is a prefix.
string(REPLACE "\n" " \n" listing "${listing}")
set(prefix "((rep|repz|repnz|repe|repne|lock|data16|data32|addr16|addr32|[c-gs]s) +)*")
string(REGEX MATCHALL "\n *[0-9a-f]+:\t${prefix}(f[a-rt-z0-9][a-z0-9]*|fs[a-z0-9]+|wait) [^\n]*" found "${listing}")
list(LENGTH found count)
if(count GREATER 0)
  string(REPLACE ";" "" lines "${found}")
  message(FATAL_ERROR "${PROGRAM} holds ${count} x87 instruction(s):${lines}")
endif()

string(REGEX MATCHALL "\n *[0-9a-f]+:\t" instructions "${listing}")
list(LENGTH instructions total)
if(total EQUAL 0)
  message(FATAL_ERROR "no instructions found in ${PROGRAM}")
endif()
message(STATUS "${PROGRAM}: ${total} instructions, none of them x87")
