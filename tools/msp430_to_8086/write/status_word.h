// The MSP430 status word as data, made from the 8086 flags by one routine
// for each meaning of the carry; the output defines the routines it calls.
#pragma once

#include <string>
#include <vector>

#include "table/flag_meaning.h"

namespace msp430_to_8086 {

enum StatusReader : unsigned {
  kStatusDirect = 1,
  kStatusInverted = 2,
  kStatusNotZero = 4,
};

// The reader for the flags as they stand, or 0 where they do not hold the
// whole status word.
unsigned status_reader_for(const FlagState& flags);

// The status word's flag bits: C, Z, N and V.
constexpr unsigned kStatusBits = 0x0107;

// One flag's bit of the status word made in line: the jump that skips
// setting it, and its value.
struct StatusBit {
  const char* skip_when_clear;
  unsigned value;
};

// The flag bits of `demanded` in line, where they are at most two and the
// flags hold each; none otherwise.
std::vector<StatusBit> status_bits(const FlagState& flags, unsigned demanded);

// The routine's name, for the call.
const char* status_reader_name(unsigned reader);

// The routines for the readers in `used`.
std::string status_reader_definitions(unsigned used);

}  // namespace msp430_to_8086
