// Runs MSP430 machine code on an MSP430 model independent of the translator:
// mspdebug's simulator. Source is assembled by llvm-mc; a batch of cases runs
// in one mspdebug process, each case entered as a call (its return address
// pushed at SP) and ended when it returns there, or when it faults or uses up
// its instructions.
//
// Memory: the simulator has 64 KiB reading 0xFF. Below kMsp430MemoryStart
// lie the peripheral registers, where the debugger's reads and writes do
// not meet what the CPU's do, and from kMsp430ReservedStart up the driver
// keeps its own code; cases use neither.
// Every case starts from the program's image as assembled; memory it does
// not write keeps what the cases before it left.
//
// Where the simulator is not an MSP430 to lean on: a word read at an odd
// address takes the byte there and the next (a word write goes to the even
// address below), push.b fills its stack word's high byte with 0, SR keeps
// all 16 bits written to it, and there is no hardware multiplier. The
// MSP430X instructions are unknown to it and fault.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace route {

constexpr std::uint16_t kMsp430MemoryStart = 0x0200;
constexpr std::uint16_t kMsp430ReservedStart = 0xFFC0;
constexpr std::uint16_t kMsp430LoadAddress = 0x4400;
// A case's code returns here; the caller's stack starts just below the
// driver's code.
constexpr std::uint16_t kMsp430ReturnAddress = 0xFFF8;
constexpr std::uint16_t kMsp430StackPointer = kMsp430ReservedStart;
constexpr std::uint32_t kMsp430InstructionLimit = 2000;

constexpr int kMsp430Pc = 0;
constexpr int kMsp430Sp = 1;
constexpr int kMsp430Sr = 2;

// Status register bits.
constexpr std::uint16_t kMsp430Carry = 0x0001;
constexpr std::uint16_t kMsp430Zero = 0x0002;
constexpr std::uint16_t kMsp430Negative = 0x0004;
constexpr std::uint16_t kMsp430Overflow = 0x0100;

struct Msp430Program {
  std::uint16_t load_address = 0;
  std::vector<std::uint8_t> image;
  std::map<std::string, std::uint16_t> symbols;  // labels, at their loaded addresses

  // Throws std::out_of_range naming the label when there is none.
  std::uint16_t symbol(const std::string& name) const;
};

// Assembles source (llvm-mc's MSP430 syntax, all of it in .text) to run at
// load_address: references to labels, absolute and PC-relative, are
// resolved for that address. Throws std::runtime_error with the assembler's
// messages when it refuses the source, and on a form the loader cannot
// place (another section, an undefined symbol, an unknown relocation).
Msp430Program assemble_msp430(const std::string& source,
                              std::uint16_t load_address = kMsp430LoadAddress);

struct Msp430MemoryBlock {
  std::uint16_t address = 0;
  std::vector<std::uint8_t> bytes;
};

struct Msp430MemoryRange {
  std::uint16_t address = 0;
  std::uint16_t length = 0;
};

struct Msp430Case {
  std::uint16_t entry = 0;
  // By register number. r4-r15 and SP are loaded; PC starts at entry and SR
  // at 0. SP is the caller's before its call: the return address goes at
  // SP-2, as a CALL would push it, and the code starts with SP-2.
  std::array<std::uint16_t, 16> registers = {0, kMsp430StackPointer};
  std::vector<Msp430MemoryBlock> writes;  // after the image, before the call
  std::vector<Msp430MemoryRange> reads;   // after the case ends
  // The case's own instructions, its return included; at most 100 million.
  std::uint32_t instruction_limit = kMsp430InstructionLimit;
};

struct Msp430Outcome {
  bool returned = false;  // reached the return address within the limit
  // The simulator stopped on an instruction it cannot run; registers are
  // then all 0 and reads empty.
  bool faulted = false;
  std::string failure;  // why it did not return: the simulator's words on a fault
  // All 16 by number, as the case left them. r3 is what the simulator
  // holds for it: a write to r3 lands there, though reading r3 gives the
  // constant generator's values.
  std::array<std::uint16_t, 16> registers{};
  std::vector<std::vector<std::uint8_t>> reads;  // one per range asked for
};

// Runs every case in one mspdebug process; outcomes come in the cases'
// order. Throws std::invalid_argument for what it cannot run as asked (an
// image, write, read, stack or entry outside the usable memory, an odd SP
// or entry, an empty read, a limit out of range), and std::runtime_error,
// quoting mspdebug, when its output is not what the commands sent make it
// print.
std::vector<Msp430Outcome> run_msp430(const Msp430Program& program,
                                      const std::vector<Msp430Case>& cases);

}  // namespace route
