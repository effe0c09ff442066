// When the program reads the chip: each pass takes one reading at its start,
// the seconds, then the year, month, day, hours, minutes and the seconds
// again, with only the update checks (reads of status A) between them, and
// takes it again while the two seconds differ, at most four times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/machine.h"
#include "src/mc146818/registers.h"
#include "support/engines.h"

namespace {

using namespace mc146818;

// The registers that the run read through the data port, in order, but for
// the update checks.
std::vector<int> registers_read(const sim::Machine& machine) {
  std::vector<int> read;
  int selected = 0;
  for (const sim::PortAccess& access : machine.port_log) {
    if (access.write && access.port == kIndexPort) selected = access.value & kRegisterMask;
    if (!access.write && access.port == kDataPort && selected != kStatusA) read.push_back(selected);
  }
  return read;
}

const std::vector<int> kOneReading = {kSeconds, kYear,    kMonth,  kDayOfMonth,
                                      kHours,   kMinutes, kSeconds};

std::vector<int> readings(int count) {
  std::vector<int> all;
  for (int i = 0; i < count; ++i) all.insert(all.end(), kOneReading.begin(), kOneReading.end());
  return all;
}

struct ReadingCase {
  const char* name;
  const char* argument;
  std::uint8_t year;  // the year register
  std::vector<sim::UpdateAfterRead> updates;
  std::vector<int> expected;
};

TEST(ClockReading, EachPassReadsTheChipOnceAtItsStart) {
  std::vector<sim::UpdateAfterRead> every_minutes_read;
  for (int read = 1; read <= 10; ++read) every_minutes_read.push_back({kMinutes, read});
  const ReadingCase cases[] = {
      {"a report", "", 0x90, {}, readings(1)},
      {"a report that stops at the year", "", 0x9A, {}, readings(1)},
      {"a copy, then its second pass", "R", 0x90, {}, readings(2)},
      {"an update inside the reading", "", 0x90, {{kMinutes, 1}}, readings(2)},
      {"an update after the reading", "", 0x90, {{kSeconds, 2}}, readings(1)},
      {"an update inside every reading", "", 0x90, every_minutes_read, readings(4)},
  };
  for (const testing_support::Engine& engine : testing_support::kEngines) {
    for (const ReadingCase& c : cases) {
      sim::Machine machine;
      sim::power_on(machine);
      sim::set_chip_time(machine, 4, 14, 12, 34, 59);
      machine.chip.registers[kYear] = c.year;
      machine.chip.updates_after_reads = c.updates;
      sim::build_psp(machine, sim::typed_tail(c.argument));
      engine.run(machine);
      ASSERT_TRUE(machine.dos.ended) << c.name;
      EXPECT_EQ(registers_read(machine), c.expected) << engine.name << ": " << c.name;
    }
  }
}

}  // namespace
