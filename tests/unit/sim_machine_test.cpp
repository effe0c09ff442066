#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "sim_requests.h"
#include "src/mc146818/registers.h"

namespace {

using testing_support::powered_on;

std::uint8_t psp(sim::Machine& machine, std::uint16_t offset) {
  return sim::byte_at(machine, sim::kProgramSegment, offset);
}

std::string bytes_at(sim::Machine& machine, std::uint16_t segment, std::uint16_t offset,
                     std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i)
    bytes.push_back(
        static_cast<char>(sim::byte_at(machine, segment, static_cast<std::uint16_t>(offset + i))));
  return bytes;
}

// CX:DX carries the count as it stood before the read moved it on. Starting one tick short of a
// day, the reads give 0x1800AF, 0 and 1, and only the second reports midnight in AL, so the order
// of the three requests matters.
TEST(SimMachine, TheTimerCountsOneTickAtEveryReadAndWrapsAtMidnight) {
  sim::Machine machine = powered_on();
  machine.timer.ticks = sim::kTicksPerDay - 1;
  const sim::Registers before = testing_support::request(machine, 0x1A, 0x0000);
  EXPECT_EQ(before.cx, 0x0018);
  EXPECT_EQ(before.dx, 0x00AF);
  EXPECT_EQ(sim::low(before.ax), 0);
  const sim::Registers after = testing_support::request(machine, 0x1A, 0x0000);
  EXPECT_EQ(after.cx, 0);
  EXPECT_EQ(after.dx, 0);
  EXPECT_EQ(sim::low(after.ax), 1) << "midnight passed since the last read";
  const sim::Registers next = testing_support::request(machine, 0x1A, 0x0000);
  EXPECT_EQ(next.dx, 1);
  EXPECT_EQ(sim::low(next.ax), 0) << "a read clears the midnight flag";
  EXPECT_EQ(machine.timer.reads, 3);
  EXPECT_EQ(machine.dos.requests, (std::vector<std::string>{"1A/00", "1A/00", "1A/00"}));
  EXPECT_THROW(testing_support::request(machine, 0x1A, 0x0100), sim::Failure);
}

TEST(SimMachine, MemoryIsAddressedBySegmentAndOffsetAndWrapsAtOneMebibyte) {
  sim::Machine machine = powered_on();
  sim::byte_at(machine, 0x1234, 0x0010) = 0x5A;
  EXPECT_EQ(machine.memory[0x12350], 0x5A);
  // FFFF:0010 is 0xFFFF0 + 0x10 = 0x100000, one past the last byte, and comes round to 0.
  // Comparing addresses proves it is the same byte, not just an equal value.
  EXPECT_EQ(&sim::byte_at(machine, 0xFFFF, 0x0010), &machine.memory[0]);
  sim::set_word_at(machine, 0x500, 0xBEEF);
  EXPECT_EQ(machine.memory[0x500], 0xEF);
  EXPECT_EQ(machine.memory[0x501], 0xBE);
  EXPECT_EQ(sim::word_at(machine, 0x500), 0xBEEF);
}

TEST(SimMachine, PowerOnGivesEveryVectorItsOwnEntryOutsideTheProgram) {
  sim::Machine machine = powered_on();
  std::set<std::uint32_t> entries;
  for (std::uint32_t number = 0; number < 256; ++number) {
    const std::uint16_t offset = sim::word_at(machine, number * 4);
    const std::uint16_t segment = sim::word_at(machine, number * 4 + 2);
    // Vectors are compared as linear addresses because different segment and offset pairs can name
    // the same byte. The set drops duplicates, so 256 entries at the end mean no two vectors share
    // one.
    const std::uint32_t linear = segment * 16u + offset;
    EXPECT_FALSE(linear >= sim::kProgramSegment * 16u &&
                 linear < sim::kProgramSegment * 16u + 0x10000)
        << "vector " << number;
    entries.insert(linear);
  }
  EXPECT_EQ(entries.size(), 256u);
}

TEST(SimMachine, PowerOnStartsDosAtItsDefaults) {
  sim::Machine machine;
  machine.dos.major = 2;
  machine.dos.date = {2020, 5, 5};
  machine.dos.output = sim::Device::file;
  machine.port_log.push_back({true, mc146818::kIndexPort, mc146818::kSeconds});
  sim::power_on(machine);
  EXPECT_EQ(machine.dos.major, 3);
  EXPECT_EQ(machine.dos.minor, 30);
  EXPECT_EQ(machine.dos.date, (sim::Date{1980, 1, 1}));
  EXPECT_EQ(machine.dos.time, (sim::Time{0, 0, 0, 0}));
  EXPECT_EQ(machine.dos.input, sim::Device::console);
  EXPECT_EQ(machine.dos.output, sim::Device::console);
  EXPECT_FALSE(machine.dos.break_check);
  EXPECT_TRUE(machine.port_log.empty());
  EXPECT_EQ(machine.video.adapter, sim::Adapter::vga);
}

TEST(SimMachine, BuildPspLaysOutTheProgramSegmentPrefix) {
  sim::Machine machine = powered_on();
  // Must be set before build_psp, which stores it in the word at offset 02h.
  machine.dos.top_of_memory = 0x9FC0;
  sim::byte_at(machine, sim::kProgramSegment, 0xF0) = 0x77;  // left over from before
  sim::build_psp(machine, sim::typed_tail(" R 2024"));
  EXPECT_EQ(psp(machine, 0x00), 0xCD);
  EXPECT_EQ(psp(machine, 0x01), 0x20);
  EXPECT_EQ(sim::word_at(machine, sim::kProgramSegment * 16u + 0x02), 0x9FC0);
  EXPECT_EQ(sim::word_at(machine, sim::kProgramSegment * 16u + 0x2C), sim::kEnvironmentSegment);
  EXPECT_EQ(psp(machine, 0x80), 7);
  EXPECT_EQ(bytes_at(machine, sim::kProgramSegment, 0x81, 8), " R 2024\r");
  EXPECT_EQ(psp(machine, 0xF0), 0);

  using namespace std::string_literals;
  // The s suffix keeps the embedded zero bytes; a plain literal would end at the first. An empty
  // string closes the variables, then come a word of 1 and the program's path.
  const std::string environment = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0\0\x01\0C:\\QUORVANE.COM\0"s;
  EXPECT_EQ(bytes_at(machine, sim::kEnvironmentSegment, 0, environment.size()), environment);
}

TEST(SimMachine, TheTailLengthCountsTheBytesBeforeTheCarriageReturn) {
  const struct {
    std::vector<std::uint8_t> tail;
    std::uint8_t length;
  } cases[] = {
      {sim::typed_tail(""), 0},
      {{' ', 'S', '\r', 'x', 'y'}, 2},
      {{'a', 'b'}, 2},
      {std::vector<std::uint8_t>(200, 'z'), 127},
  };
  for (const auto& c : cases) {
    sim::Machine machine = powered_on();
    sim::byte_at(machine, sim::kProgramSegment + 0x10, 0) = 0x99;  // just past the PSP
    sim::build_psp(machine, c.tail);
    EXPECT_EQ(psp(machine, 0x80), c.length);
    // The tail area runs from 81h to FFh, 127 bytes. Bytes after a carriage return are still
    // copied, though the length at 80h leaves them out; the 200-byte tail must stop short of the
    // marker at the next paragraph.
    const std::size_t kept = std::min<std::size_t>(c.tail.size(), 127);
    for (std::size_t i = 0; i < kept; ++i)
      EXPECT_EQ(psp(machine, static_cast<std::uint16_t>(0x81 + i)), c.tail[i]);
    EXPECT_EQ(sim::byte_at(machine, sim::kProgramSegment + 0x10, 0), 0x99);
  }
}

}  // namespace
