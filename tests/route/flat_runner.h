// Calls routines of a flat 16-bit binary on the Unicorn CPU emulator: the
// binary is loaded at offset 100h of one 64 KiB segment, which CS, DS, ES
// and SS all name (as for a .COM program). A call starts at a routine's
// address with the given registers, a return address pushed as a near CALL
// would, and ends when the routine returns there; memory is read and
// written through memory(), word() and set_word() between calls.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct uc_struct;
struct uc_context;

namespace route {

struct Registers {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
  std::uint16_t bp = 0;
  std::uint16_t sp = 0xFFFE;
  std::uint16_t flags = 0x0002;  // bit 1 always reads as set
};

constexpr std::uint16_t kDirectionFlag = 0x0400;

// An interrupt that stopped a call: raised by an INT instruction or by a
// fault. ip is where the emulated CPU stood when raising it: for a fault
// such as the divide fault, the faulting instruction itself, as CPUs from
// the 80286 on report it (the 8086 pushes the address after it); for an
// INT instruction, the instruction after it.
struct Interrupt {
  std::uint8_t number = 0;
  std::uint16_t ip = 0;
};

// The data segment registers, which a call starts with at the binary's
// segment.
struct Segments {
  std::uint16_t ds = 0;
  std::uint16_t es = 0;
  std::uint16_t ss = 0;
};

struct CallResult {
  Registers registers;                 // as the call left them
  Segments segments;                   // as the call left them
  std::uint64_t instructions = 0;      // executed, the return address's excluded
  std::optional<Interrupt> interrupt;  // set when the call stopped there instead of returning
};

class FlatRunner {
 public:
  static constexpr std::uint16_t kLoadOffset = 0x0100;
  // The routine returns here; offset 0 lies below every loaded binary.
  static constexpr std::uint16_t kReturnAddress = 0x0000;
  static constexpr std::uint64_t kDefaultInstructionLimit = 100000;

  // Loads image at kLoadOffset of the segment; the rest of it reads 0.
  // The segment must be a multiple of 100h (the emulator maps 4 KiB pages).
  explicit FlatRunner(const std::vector<std::uint8_t>& image, std::uint16_t segment = 0x1000);
  ~FlatRunner();
  FlatRunner(const FlatRunner&) = delete;
  FlatRunner& operator=(const FlatRunner&) = delete;

  std::uint16_t segment() const { return segment_; }
  // The whole segment, 64 KiB, which the emulated CPU reads and writes.
  std::vector<std::uint8_t>& memory() { return memory_; }
  const std::vector<std::uint8_t>& memory() const { return memory_; }
  std::uint16_t word(std::uint16_t offset) const;
  void set_word(std::uint16_t offset, std::uint16_t value);

  // Called with the offset of each instruction before it runs.
  void set_instruction_observer(std::function<void(std::uint16_t)> observer);

  // Runs the routine at address from the registers given until it returns
  // or raises an interrupt. Throws std::runtime_error when it is still
  // running after instruction_limit instructions, or when the emulator
  // stops for any other reason (an invalid instruction, memory outside the
  // segment).
  CallResult call(std::uint16_t address, const Registers& registers,
                  std::uint64_t instruction_limit = kDefaultInstructionLimit);

 private:
  static void on_instruction(uc_struct* cpu, std::uint64_t address, std::uint32_t size, void* data);
  static void on_interrupt(uc_struct* cpu, std::uint32_t number, void* data);
  std::uint32_t linear(std::uint16_t offset) const;
  std::string where() const;

  std::uint16_t segment_;
  std::vector<std::uint8_t> memory_;
  uc_struct* cpu_ = nullptr;
  uc_context* fresh_ = nullptr;  // the CPU as opened, restored before every call
  std::function<void(std::uint16_t)> observer_;
  std::exception_ptr observer_failure_;
  std::uint64_t executed_ = 0;
  std::uint64_t limit_ = 0;
  bool over_limit_ = false;
  std::optional<Interrupt> interrupt_;
};

// The bytes of a file, for images built next to the tests.
std::vector<std::uint8_t> read_binary(const std::string& path);

}  // namespace route
