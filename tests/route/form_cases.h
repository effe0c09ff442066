// MSP430 snippets that put each row of the translator's table of forms to
// work, over its sizes and operand modes, with the flags read after it and
// left dead; and random sequences of forms. Every snippet is a routine that
// loads r4-r15 from the input block, runs its body, stores r4-r15 (and the
// status word, where the body reads it) to the output block, puts SP back
// and returns; so the same MSP430 source runs on the MSP430 simulator and,
// translated, on the 8086, and the two are compared through memory alone.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "table/forms.h"

namespace route {

// The memory both machines share, at the same addresses on both.
constexpr std::uint16_t kInputBlock = 0xB000;   // r4-r15, a word each
constexpr std::uint16_t kOutputBlock = 0xB020;  // r4-r15, then SP, then r2
constexpr std::uint16_t kOutputStatus = kOutputBlock + 26;
constexpr std::uint16_t kSavedStackPointer = 0xB040;
constexpr std::uint16_t kDataWindow = 0xC000;  // what pointers point into
constexpr std::uint16_t kDataWindowSize = 0x80;
constexpr std::uint16_t kStackTop = 0xE000;  // SP at entry is kStackTop - 2
constexpr std::uint16_t kStackWindow = kStackTop - 0x40;
constexpr std::uint16_t kStackWindowSize = 0x80;

struct FormCase {
  std::string name;      // the routine's label
  std::string body;      // its MSP430 lines between the loads and the stores
  std::string data;      // read-only data that the body names (tables of addresses)
  std::string routines;  // routines that the body calls
  const msp430_to_8086::Form* form = nullptr;  // the row it proves, if one alone
  std::string mnemonic;                        // the instruction as written
  unsigned source_class = 0;
  unsigned destination_class = 0;
  bool byte = false;
  bool reads_status = false;  // the body ends reading r2 into the output block
  unsigned pointers = 0;      // bit N: rN must hold an address in the data window
  // The routine opens as a function that saves r4-r10 does, pushing them
  // and lowering SP for a frame where the body names stack words, and
  // closes with the pops; the body keeps SP where it found it.
  bool in_slot_frame = false;
  // The routine names SP nowhere: the body leaves SP alone and names it
  // nowhere, and the routine neither keeps nor stores it.
  bool names_no_stack = false;
};

// Cases for every row, size and operand mode of the table, each with the
// flags dead, read whole, and read one by one through conditional jumps.
std::vector<FormCase> form_cases(std::mt19937& random);

// The emulated instructions (clr, tst, inc, ..., and mov @r1+ as pop) in
// each size and destination mode, with the flags dead and read.
std::vector<FormCase> emulated_cases(std::mt19937& random);

// Random straight-line sequences and sequences with a branch over a part.
std::vector<FormCase> random_sequences(std::mt19937& random, int count);

// "mov r1, rN; add #k, rN" (a stack word's address) into each kind of home,
// then a read through it.
std::vector<FormCase> stack_address_cases(std::mt19937& random);

// The cases whose bodies leave SP alone, again, each in a slot frame.
std::vector<FormCase> in_slot_frames(const std::vector<FormCase>& cases);

// The cases whose bodies name SP nowhere, again, in routines that name it
// nowhere either.
std::vector<FormCase> without_stack(const std::vector<FormCase>& cases);

// The whole MSP430 source of the cases: each routine with its loads and
// stores, then the tables they name.
std::string cases_source(const std::vector<FormCase>& cases);

}  // namespace route
