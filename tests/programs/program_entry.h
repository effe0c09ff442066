// What a whole program offers the machines that run it: one entry of C
// linkage, taking nothing and returning the program's 32-bit checksum
// (r12:r13 on the MSP430, DX:AX in the translated code), which the
// start-up calls on the simulator and the runner on the 8086.
#pragma once

namespace programs {

inline constexpr const char* kProgramEntry = "program_checksum";

}  // namespace programs
