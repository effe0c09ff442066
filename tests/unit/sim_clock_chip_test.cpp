#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/machine.h"

namespace {

constexpr std::uint16_t kIndex = 0xE0, kData = 0xE1;

sim::Machine chip_at(std::uint8_t month, std::uint8_t day, std::uint8_t hours, std::uint8_t minutes,
                     std::uint8_t seconds) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, month, day, hours, minutes, seconds);
  return machine;
}

std::uint8_t read_register(sim::Machine& machine, std::uint8_t reg) {
  sim::port_out(machine, kIndex, reg);
  return sim::port_in(machine, kData);
}

void write_register(sim::Machine& machine, std::uint8_t reg, std::uint8_t value) {
  sim::port_out(machine, kIndex, reg);
  sim::port_out(machine, kData, value);
}

TEST(SimClockChip, SetChipTimeKeepsPackedBcdAndTheBiosStatus) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  const std::uint8_t expected[][2] = {{0x00, 0x03}, {0x02, 0x05}, {0x04, 0x09},
                                      {0x07, 0x14}, {0x08, 0x04}, {0x09, 0x90},
                                      {0x0A, 0x26}, {0x0B, 0x02}, {0x0D, 0x80}};
  for (const auto& [reg, value] : expected)
    EXPECT_EQ(read_register(machine, reg), value) << "register " << int{reg};
}

TEST(SimClockChip, EveryPortAccessIsLoggedInOrderAndOtherPortsReadFF) {
  sim::Machine machine = chip_at(12, 31, 23, 59, 58);
  sim::port_out(machine, kIndex, 0x48);  // selects register 08h: the index has six bits
  const std::uint8_t month = sim::port_in(machine, kData);
  const std::uint8_t other = sim::port_in(machine, 0x61);
  sim::port_out(machine, 0x70, 0x01);
  const std::uint8_t index = sim::port_in(machine, kIndex);
  EXPECT_EQ(month, 0x12);
  EXPECT_EQ(other, 0xFF);
  EXPECT_EQ(index, 0xFF);
  const std::vector<sim::PortAccess> expected = {{true, kIndex, 0x48},
                                                 {false, kData, 0x12},
                                                 {false, 0x61, 0xFF},
                                                 {true, 0x70, 0x01},
                                                 {false, kIndex, 0xFF}};
  EXPECT_EQ(machine.port_log, expected);
}

// An update chosen to come right after a given read of a register: the
// read itself finds the old value, every read after it the new one.
TEST(SimClockChip, AnUpdateComesRightAfterTheChosenRead) {
  sim::Machine machine = chip_at(4, 14, 23, 59, 59);
  machine.chip.updates_after_reads = {{0x07, 2}};
  EXPECT_EQ(read_register(machine, 0x07), 0x14);
  EXPECT_EQ(read_register(machine, 0x00), 0x59);
  EXPECT_EQ(read_register(machine, 0x07), 0x14) << "the second read, before its update";
  EXPECT_EQ(read_register(machine, 0x07), 0x15);
  EXPECT_EQ(read_register(machine, 0x04), 0x00);
  EXPECT_EQ(read_register(machine, 0x00), 0x00);
  EXPECT_EQ(read_register(machine, 0x07), 0x15) << "one update only";

  // The SET bit stops the chip: the chosen update does not come.
  sim::Machine stopped = chip_at(4, 14, 23, 59, 59);
  stopped.chip.updates_after_reads = {{0x00, 1}};
  write_register(stopped, 0x0B, 0x82);
  EXPECT_EQ(read_register(stopped, 0x00), 0x59);
  EXPECT_EQ(read_register(stopped, 0x00), 0x59);
}

TEST(SimClockChip, AbsentChipReadsFFAndIgnoresWrites) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  machine.chip.present = false;
  write_register(machine, 0x00, 0x42);
  EXPECT_EQ(read_register(machine, 0x00), 0xFF);
  EXPECT_EQ(read_register(machine, 0x0A), 0xFF);
  machine.chip.present = true;
  EXPECT_EQ(read_register(machine, 0x00), 0x03);
  EXPECT_EQ(machine.port_log.size(), 8u);
}

TEST(SimClockChip, ChipWritesPairEachDataWriteWithTheSelectedRegister) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  write_register(machine, 0x09, 0x90);
  sim::port_out(machine, kData, 0x91);  // still register 09h
  read_register(machine, 0x08);
  write_register(machine, 0x47, 0x14);
  const std::vector<sim::ChipWrite> expected = {{0x09, 0x90}, {0x09, 0x91}, {0x07, 0x14}};
  EXPECT_EQ(sim::chip_writes(machine), expected);
  EXPECT_EQ(read_register(machine, 0x07), 0x14);
}

TEST(SimClockChip, UpdateWindowShowsInProgressThenCountsOneSecond) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  machine.chip.update_window = 2;
  EXPECT_EQ(read_register(machine, 0x0A), 0xA6);
  EXPECT_EQ(read_register(machine, 0x00), 0x03);
  EXPECT_EQ(read_register(machine, 0x0A), 0xA6);
  EXPECT_EQ(read_register(machine, 0x00), 0x04);
  EXPECT_EQ(read_register(machine, 0x0A), 0x26);
  EXPECT_EQ(read_register(machine, 0x00), 0x04);
}

TEST(SimClockChip, SetBitStopsUpdatesAndHidesTheUpdateFlag) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  write_register(machine, 0x0B, 0x82);
  machine.chip.update_window = 1;
  EXPECT_EQ(read_register(machine, 0x0A), 0x26);
  EXPECT_EQ(read_register(machine, 0x00), 0x03);
  EXPECT_EQ(machine.chip.update_window, 1);
  write_register(machine, 0x0B, 0x02);
  EXPECT_EQ(read_register(machine, 0x0A), 0xA6);
  EXPECT_EQ(read_register(machine, 0x00), 0x04);
}

TEST(SimClockChip, StatusAUpdateFlagCannotBeWritten) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  write_register(machine, 0x0A, 0xA6);
  EXPECT_EQ(read_register(machine, 0x0A), 0x26);
}

struct Count {
  std::uint8_t year, month, day, hours, minutes, seconds;  // registers before
  std::uint8_t after[6];                                   // year .. seconds after
};

// One second counted from each of these.
const Count kCounts[] = {
    {0x90, 0x04, 0x14, 0x09, 0x05, 0x03, {0x90, 0x04, 0x14, 0x09, 0x05, 0x04}},
    {0x90, 0x04, 0x14, 0x09, 0x59, 0x59, {0x90, 0x04, 0x14, 0x10, 0x00, 0x00}},
    {0x90, 0x04, 0x30, 0x23, 0x59, 0x59, {0x90, 0x05, 0x01, 0x00, 0x00, 0x00}},
    {0x90, 0x01, 0x30, 0x23, 0x59, 0x59, {0x90, 0x01, 0x31, 0x00, 0x00, 0x00}},
    {0x90, 0x02, 0x28, 0x23, 0x59, 0x59, {0x90, 0x03, 0x01, 0x00, 0x00, 0x00}},
    {0x92, 0x02, 0x28, 0x23, 0x59, 0x59, {0x92, 0x02, 0x29, 0x00, 0x00, 0x00}},
    {0x00, 0x02, 0x28, 0x23, 0x59, 0x59, {0x00, 0x02, 0x29, 0x00, 0x00, 0x00}},
    {0x99, 0x12, 0x31, 0x23, 0x59, 0x59, {0x00, 0x01, 0x01, 0x00, 0x00, 0x00}},
    // Values that are not valid BCD or lie outside their range stop the count.
    {0x90, 0x04, 0x14, 0x09, 0x05, 0x5A, {0x90, 0x04, 0x14, 0x09, 0x05, 0x5A}},
    {0x90, 0x04, 0x14, 0x09, 0x05, 0x60, {0x90, 0x04, 0x14, 0x09, 0x05, 0x60}},
    {0x90, 0x04, 0x14, 0x09, 0x1F, 0x59, {0x90, 0x04, 0x14, 0x09, 0x1F, 0x00}},
    {0x90, 0x13, 0x14, 0x23, 0x59, 0x59, {0x90, 0x13, 0x14, 0x00, 0x00, 0x00}},
};

TEST(SimClockChip, CountingASecondCarriesThroughTheCalendar) {
  for (const Count& c : kCounts) {
    sim::Machine machine = chip_at(1, 1, 0, 0, 0);
    auto& r = machine.chip.registers;
    r[9] = c.year, r[8] = c.month, r[7] = c.day, r[4] = c.hours, r[2] = c.minutes, r[0] = c.seconds;
    machine.chip.update_window = 1;
    read_register(machine, 0x0A);
    const std::uint8_t after[6] = {r[9], r[8], r[7], r[4], r[2], r[0]};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(after[i], c.after[i])
          << "from " << std::hex << int{c.year} << "-" << int{c.month} << "-" << int{c.day} << " "
          << int{c.hours} << ":" << int{c.minutes} << ":" << int{c.seconds} << ", field "
          << std::dec << i;
  }
}

}  // namespace
