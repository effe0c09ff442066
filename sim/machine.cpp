// Switching the machine on, loading the program's PSP, and routing the
// program's interrupts to the BIOS and DOS.
#include <algorithm>
#include <cstring>

#include "sim/services.h"

namespace sim {

namespace {

constexpr std::uint16_t kBiosSegment = 0xF000;
constexpr std::uint16_t kDosSegment = 0x0116;
constexpr int kFirstDosVector = 0x20;
constexpr std::uint32_t kMemoryKilobytes = 0x13;  // BIOS data: conventional memory in KiB
constexpr std::size_t kTailSize = 127;            // PSP 81h to FFh
// Vectors 22h (where the program returns), 23h (Ctrl-Break) and 24h
// (critical error), which the PSP keeps from 0Ah on.
constexpr std::uint8_t kFirstPspVector = 0x22;
constexpr int kPspVectors = 3;
constexpr std::uint16_t kPspVectorsOffset = 0x0A;

std::uint32_t psp_vector_address(int index) {
  return kProgramSegment * 16u + kPspVectorsOffset + 4u * index;
}

// Every vector gets an entry of its own, in the BIOS or in DOS, so that a
// vector put back in the wrong place shows.
void set_default_vectors(Machine& machine) {
  for (int number = 0; number < 256; ++number) {
    const bool bios = number < kFirstDosVector;
    const auto offset = static_cast<std::uint16_t>((bios ? 0xE000 : 0x1000) + number * 4);
    set_word_at(machine, number * 4u, offset);
    set_word_at(machine, number * 4u + 2, bios ? kBiosSegment : kDosSegment);
  }
}

void put_bytes(Machine& machine, std::uint16_t segment, std::uint16_t offset,
               const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    byte_at(machine, segment, static_cast<std::uint16_t>(offset + i)) =
        static_cast<std::uint8_t>(bytes[i]);
}

// The environment block: the variables, an empty one to close them, then
// the count of further strings (1) and the program's path.
void build_environment(Machine& machine) {
  using namespace std::string_literals;
  put_bytes(machine, kEnvironmentSegment, 0,
            "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0\0\x01\0C:\\QUORVANE.COM\0"s);
}

}  // namespace

void power_on(Machine& machine) {
  std::memset(machine.memory.data(), 0, machine.memory.size());
  set_default_vectors(machine);
  set_bda_word(machine, kMemoryKilobytes, 640);
  machine.video = Video{};
  enter_text_mode(machine, 3, 25, true);
  machine.dos = Dos{};
  machine.port_log.clear();
}

void build_psp(Machine& machine, const std::vector<std::uint8_t>& tail) {
  for (std::uint16_t offset = 0; offset < 0x100; ++offset)
    byte_at(machine, kProgramSegment, offset) = 0;
  put_bytes(machine, kProgramSegment, 0x00, "\xCD\x20");  // INT 20h
  set_word_at(machine, kProgramSegment * 16u + 0x02, machine.dos.top_of_memory);
  for (int i = 0; i < kPspVectors; ++i) {
    const std::uint32_t vector = (kFirstPspVector + i) * 4u;
    set_word_at(machine, psp_vector_address(i), word_at(machine, vector));
    set_word_at(machine, psp_vector_address(i) + 2, word_at(machine, vector + 2));
  }
  set_word_at(machine, kProgramSegment * 16u + 0x2C, kEnvironmentSegment);
  put_bytes(machine, kProgramSegment, 0x50, "\xCD\x21\xCB");  // INT 21h, RETF
  const std::size_t size = std::min(tail.size(), kTailSize);
  const auto carriage_return = std::find(tail.begin(), tail.begin() + size, '\r');
  byte_at(machine, kProgramSegment, 0x80) =
      static_cast<std::uint8_t>(carriage_return - tail.begin());
  for (std::size_t i = 0; i < size; ++i)
    byte_at(machine, kProgramSegment, static_cast<std::uint16_t>(0x81 + i)) = tail[i];
  build_environment(machine);
}

void restore_psp_vectors(Machine& machine) {
  for (int i = 0; i < kPspVectors; ++i) {
    const std::uint32_t vector = (kFirstPspVector + i) * 4u;
    set_word_at(machine, vector, word_at(machine, psp_vector_address(i)));
    set_word_at(machine, vector + 2, word_at(machine, psp_vector_address(i) + 2));
  }
}

std::vector<std::uint8_t> typed_tail(const std::string& argument) {
  std::vector<std::uint8_t> tail(argument.begin(), argument.end());
  tail.push_back('\r');
  return tail;
}

namespace {

// INT 1Ah function 00h: CX:DX the ticks since midnight, AL whether midnight
// has passed since the last read. The read moves the count on one tick.
void timer_bios(Machine& machine, Registers& registers) {
  const std::uint8_t function = high(registers.ax);
  if (function != 0x00) fail("unknown request INT 1Ah AH=" + hex_byte(function) + "h");
  log_request(machine, "1A/00");
  Timer& timer = machine.timer;
  registers.cx = static_cast<std::uint16_t>(timer.ticks >> 16);
  registers.dx = static_cast<std::uint16_t>(timer.ticks);
  set_low(registers.ax, timer.midnight ? 1 : 0);
  timer.midnight = false;
  ++timer.reads;
  if (++timer.ticks == kTicksPerDay) {
    timer.ticks = 0;
    timer.midnight = true;
  }
}

}  // namespace

void interrupt(Machine& machine, std::uint8_t number, Registers& registers) {
  if (machine.dos.ended) fail("INT " + hex_byte(number) + "h after the program has ended");
  switch (number) {
    case 0x10:
      video_bios(machine, registers);
      return;
    case 0x16:
      keyboard_bios(machine, registers);
      return;
    case 0x1A:
      timer_bios(machine, registers);
      return;
    case 0x20:
      log_request(machine, "20");
      end_program(machine, -1);
      return;
    case 0x21:
      dos_services(machine, registers);
      return;
  }
  fail("unknown request INT " + hex_byte(number) + "h");
}

}  // namespace sim
