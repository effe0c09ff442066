# Fails when the code of PROGRAM (a flat .COM file) holds any x87
# instruction: QUORVANE.COM must run on machines without a math coprocessor,
# and NASM's 8086 mode assembles them. The code runs from 100h to the label
# dos_code_end in MAP, the program's NASM map file.
# Usage: cmake -DOBJDUMP=objdump -DPROGRAM=file.com -DMAP=file.map -P check_no_x87.cmake
file(STRINGS ${MAP} end_line REGEX " dos_code_end$")
if(NOT end_line)
  message(FATAL_ERROR "${MAP} has no dos_code_end")
endif()
string(REGEX MATCH "([0-9A-Fa-f]+) +dos_code_end$" end_match "${end_line}")
set(code_end 0x${CMAKE_MATCH_1})
execute_process(
  COMMAND ${OBJDUMP} -D -b binary -m i8086 --adjust-vma=0x100 --stop-address=${code_end}
          --no-show-raw-insn ${PROGRAM}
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
  message(FATAL_ERROR "x87 instructions: ${count}\n${PROGRAM}:${lines}")
endif()

string(REGEX MATCHALL "\n *[0-9a-f]+:\t" instructions "${listing}")
list(LENGTH instructions total)
if(total EQUAL 0)
  message(FATAL_ERROR "no instructions found in ${PROGRAM}")
endif()
message(STATUS "${PROGRAM}: ${total} instructions, none of them x87")
