// The clocks that an 8088 takes for one instruction, estimated from Intel's
// published 8086/8088 instruction timings (the table, its source and what
// it leaves out: cycles_8088.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pcsim {

// The PC's processor clock: its 14.31818 MHz crystal divided by 3.
constexpr double kPcClockHz = 14'318'180.0 / 3;

// What an instruction's bytes alone do not tell, as it ran.
struct RunFacts {
  // A conditional jump, LOOP, JCXZ or INTO went to its target.
  bool branch_taken = false;
  // The rounds that a repeated string instruction ran (CX before it less CX
  // after it).
  std::uint16_t rounds = 0;
  // CL as a shift or rotate by CL began: the bits it moves.
  std::uint8_t shift_count = 0;
};

// The 8088's clocks for the instruction whose bytes (its prefixes first)
// are `bytes[0]` to `bytes[size - 1]`; none for a form that the table has no
// timing for (an opcode that the 8086 lacks, or one that Intel does not
// document), which the caller counts apart rather than guess.
std::optional<std::uint32_t> cycles_8088(const std::uint8_t* bytes, std::size_t size,
                                         const RunFacts& facts);

// The time that `cycles` take at the PC's clock.
inline double milliseconds_at_pc_clock(std::uint64_t cycles) {
  return static_cast<double>(cycles) * 1000.0 / kPcClockHz;
}

}  // namespace pcsim
