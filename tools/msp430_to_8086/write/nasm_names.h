// LLVM's symbol names as NASM takes them, the one place where they change:
// ".L" locals become "L@..." (NASM would scope a leading dot to the
// previous label), every other name gets NASM's "$" escape so that no
// symbol can be read as a register or keyword.
#pragma once

#include <string>

namespace msp430_to_8086 {

std::string nasm_name(const std::string& name);

// An operand or data expression (numbers, symbols, + and -) with its
// symbols renamed; refuses, naming the line, any other text.
std::string nasm_expression(const std::string& expression, int line);

}  // namespace msp430_to_8086
