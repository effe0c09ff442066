#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/machine.h"
#include "src/mc146818/registers.h"

namespace {

using namespace mc146818;

// Status A as the BIOS leaves it: the 32.768 kHz time base, the 1024 Hz rate.
constexpr std::uint8_t kBiosStatusA = kTimeBase32768Hz | kPeriodicRate1024Hz;
constexpr std::uint8_t kBiosStatusAUpdating = kUpdateInProgress | kBiosStatusA;
constexpr std::uint8_t kStatusBSet = kSet | kTwentyFourHour;

// An index with bits above the register's six: the chip ignores them.
constexpr std::uint8_t kHighIndexBit = 0x40;

sim::Machine chip_at(std::uint8_t month, std::uint8_t day, std::uint8_t hours, std::uint8_t minutes,
                     std::uint8_t seconds) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, month, day, hours, minutes, seconds);
  return machine;
}

std::uint8_t read_register(sim::Machine& machine, std::uint8_t reg) {
  sim::port_out(machine, kIndexPort, reg);
  return sim::port_in(machine, kDataPort);
}

void write_register(sim::Machine& machine, std::uint8_t reg, std::uint8_t value) {
  sim::port_out(machine, kIndexPort, reg);
  sim::port_out(machine, kDataPort, value);
}

TEST(SimClockChip, SetChipTimeKeepsPackedBcdAndTheBiosStatus) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  const std::uint8_t expected[][2] = {{kSeconds, 0x03},
                                      {kMinutes, 0x05},
                                      {kHours, 0x09},
                                      {kDayOfMonth, 0x14},
                                      {kMonth, 0x04},
                                      {kYear, 0x90},
                                      {kStatusA, kBiosStatusA},
                                      {kStatusB, kTwentyFourHour},
                                      {kStatusD, kValidRamAndTime}};
  for (const auto& [reg, value] : expected)
    EXPECT_EQ(read_register(machine, reg), value) << "register " << int{reg};
}

TEST(SimClockChip, EveryPortAccessIsLoggedInOrderAndOtherPortsReadFF) {
  sim::Machine machine = chip_at(12, 31, 23, 59, 58);
  sim::port_out(machine, kIndexPort, kHighIndexBit | kMonth);
  const std::uint8_t month = sim::port_in(machine, kDataPort);
  const std::uint8_t other = sim::port_in(machine, 0x61);
  sim::port_out(machine, 0x70, 0x01);
  const std::uint8_t index = sim::port_in(machine, kIndexPort);
  EXPECT_EQ(month, 0x12);
  EXPECT_EQ(other, 0xFF);
  EXPECT_EQ(index, 0xFF);
  const std::vector<sim::PortAccess> expected = {{true, kIndexPort, kHighIndexBit | kMonth},
                                                 {false, kDataPort, 0x12},
                                                 {false, 0x61, 0xFF},
                                                 {true, 0x70, 0x01},
                                                 {false, kIndexPort, 0xFF}};
  EXPECT_EQ(machine.port_log, expected);
}

// An update chosen to come right after a given read of a register: the
// read itself finds the old value, every read after it the new one.
TEST(SimClockChip, AnUpdateComesRightAfterTheChosenRead) {
  sim::Machine machine = chip_at(4, 14, 23, 59, 59);
  machine.chip.updates_after_reads = {{kDayOfMonth, 2}};
  EXPECT_EQ(read_register(machine, kDayOfMonth), 0x14);
  EXPECT_EQ(read_register(machine, kSeconds), 0x59);
  EXPECT_EQ(read_register(machine, kDayOfMonth), 0x14) << "the second read, before its update";
  EXPECT_EQ(read_register(machine, kDayOfMonth), 0x15);
  EXPECT_EQ(read_register(machine, kHours), 0x00);
  EXPECT_EQ(read_register(machine, kSeconds), 0x00);
  EXPECT_EQ(read_register(machine, kDayOfMonth), 0x15) << "one update only";

  // The SET bit stops the chip: the chosen update does not come.
  sim::Machine stopped = chip_at(4, 14, 23, 59, 59);
  stopped.chip.updates_after_reads = {{kSeconds, 1}};
  write_register(stopped, kStatusB, kStatusBSet);
  EXPECT_EQ(read_register(stopped, kSeconds), 0x59);
  EXPECT_EQ(read_register(stopped, kSeconds), 0x59);
}

TEST(SimClockChip, AbsentChipReadsFFAndIgnoresWrites) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  machine.chip.present = false;
  write_register(machine, kSeconds, 0x42);
  EXPECT_EQ(read_register(machine, kSeconds), 0xFF);
  EXPECT_EQ(read_register(machine, kStatusA), 0xFF);
  machine.chip.present = true;
  EXPECT_EQ(read_register(machine, kSeconds), 0x03);
  EXPECT_EQ(machine.port_log.size(), 8u);
}

TEST(SimClockChip, ChipWritesPairEachDataWriteWithTheSelectedRegister) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  write_register(machine, kYear, 0x90);
  sim::port_out(machine, kDataPort, 0x91);  // still the year
  read_register(machine, kMonth);
  write_register(machine, kHighIndexBit | kDayOfMonth, 0x14);
  const std::vector<sim::ChipWrite> expected = {{kYear, 0x90}, {kYear, 0x91}, {kDayOfMonth, 0x14}};
  EXPECT_EQ(sim::chip_writes(machine), expected);
  EXPECT_EQ(read_register(machine, kDayOfMonth), 0x14);
}

TEST(SimClockChip, UpdateWindowShowsInProgressThenCountsOneSecond) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  machine.chip.update_window = 2;
  EXPECT_EQ(read_register(machine, kStatusA), kBiosStatusAUpdating);
  EXPECT_EQ(read_register(machine, kSeconds), 0x03);
  EXPECT_EQ(read_register(machine, kStatusA), kBiosStatusAUpdating);
  EXPECT_EQ(read_register(machine, kSeconds), 0x04);
  EXPECT_EQ(read_register(machine, kStatusA), kBiosStatusA);
  EXPECT_EQ(read_register(machine, kSeconds), 0x04);
}

TEST(SimClockChip, SetBitStopsUpdatesAndHidesTheUpdateFlag) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  write_register(machine, kStatusB, kStatusBSet);
  machine.chip.update_window = 1;
  EXPECT_EQ(read_register(machine, kStatusA), kBiosStatusA);
  EXPECT_EQ(read_register(machine, kSeconds), 0x03);
  EXPECT_EQ(machine.chip.update_window, 1);
  write_register(machine, kStatusB, kTwentyFourHour);
  EXPECT_EQ(read_register(machine, kStatusA), kBiosStatusAUpdating);
  EXPECT_EQ(read_register(machine, kSeconds), 0x04);
}

TEST(SimClockChip, StatusAUpdateFlagCannotBeWritten) {
  sim::Machine machine = chip_at(4, 14, 9, 5, 3);
  write_register(machine, kStatusA, kBiosStatusAUpdating);
  EXPECT_EQ(read_register(machine, kStatusA), kBiosStatusA);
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
    r[kYear] = c.year;
    r[kMonth] = c.month;
    r[kDayOfMonth] = c.day;
    r[kHours] = c.hours;
    r[kMinutes] = c.minutes;
    r[kSeconds] = c.seconds;
    machine.chip.update_window = 1;
    read_register(machine, kStatusA);
    const std::uint8_t after[6] = {r[kYear],  r[kMonth],   r[kDayOfMonth],
                                   r[kHours], r[kMinutes], r[kSeconds]};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(after[i], c.after[i])
          << "from " << std::hex << int{c.year} << "-" << int{c.month} << "-" << int{c.day} << " "
          << int{c.hours} << ":" << int{c.minutes} << ":" << int{c.seconds} << ", field "
          << std::dec << i;
  }
}

}  // namespace
