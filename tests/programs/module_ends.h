// Where llc's code runs off the end of a function. llc ends a function
// whose last block the optimiser found unreachable with no return at all;
// a Csmith program that never returns (a loop that does nothing, forever,
// which C lets the optimiser take as never entered) comes out so. What
// runs after such an end is whatever the layout puts there, which the two
// machines do not share, so the programs cannot be compared.
#pragma once

#include <string>

namespace programs {

// The first function of llc's MSP430 assembly whose last instruction is
// not a return, a branch or a jump, by name; empty where there is none.
std::string function_without_end(const std::string& assembly);

}  // namespace programs
