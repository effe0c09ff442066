// The MSP430 status word as data, made from the 8086 flags by one routine
// for each meaning of the carry; the output defines the routines it calls.
#pragma once

#include <string>

#include "flag_meaning.h"

namespace msp430_to_8086 {

enum StatusReader : unsigned {
  kStatusDirect = 1,
  kStatusInverted = 2,
  kStatusNotZero = 4,
};

// The reader for the flags as they stand, or 0 where they do not hold the
// whole status word.
unsigned status_reader_for(const FlagState& flags);

// The routine's name, for the call.
const char* status_reader_name(unsigned reader);

// The routines for the readers in `used`.
std::string status_reader_definitions(unsigned used);

}  // namespace msp430_to_8086
