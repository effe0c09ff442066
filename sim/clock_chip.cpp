// The MC146818 behind ports E0h (register select) and E1h (data), and the
// port space around it.
#include "sim/machine.h"
#include "src/mc146818/registers.h"

namespace sim {

using namespace mc146818;

namespace {

bool is_bcd(std::uint8_t value) {
  return (value >> 4) <= 9 && (value & 0x0F) <= 9;
}
std::uint8_t from_bcd(std::uint8_t value) {
  return static_cast<std::uint8_t>((value >> 4) * 10 + (value & 0x0F));
}
std::uint8_t to_bcd(std::uint8_t value) {
  return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

// Advances one packed-BCD register that runs from `first` to `last`; true
// when it wrapped and the next register must count. A register that holds no
// valid value in its range stays as it is and stops the count there.
bool count_register(std::uint8_t& reg, std::uint8_t first, std::uint8_t last) {
  if (!is_bcd(reg)) return false;
  const std::uint8_t value = from_bcd(reg);
  if (value < first || value > last) return false;
  const bool wrapped = value == last;
  reg = to_bcd(wrapped ? first : static_cast<std::uint8_t>(value + 1));
  return wrapped;
}

// Days in the month that registers 8 and 9 hold; 0 when they hold none. The
// chip knows no century: every fourth year, 00 included, is a leap year.
std::uint8_t month_length(std::uint8_t month_reg, std::uint8_t year_reg) {
  if (!is_bcd(month_reg) || !is_bcd(year_reg)) return 0;
  static const std::uint8_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::uint8_t month = from_bcd(month_reg);
  if (month < 1 || month > 12) return 0;
  if (month == 2 && from_bcd(year_reg) % 4 == 0) return 29;
  return kLengths[month - 1];
}

// One second of the chip's clock: packed BCD, 24-hour, as set_chip_time sets
// the chip up.
void count_second(ClockChip& chip) {
  auto& r = chip.registers;
  if (!count_register(r[kSeconds], 0, 59)) return;
  if (!count_register(r[kMinutes], 0, 59)) return;
  if (!count_register(r[kHours], 0, 23)) return;
  const std::uint8_t days = month_length(r[kMonth], r[kYear]);
  if (days == 0 || !count_register(r[kDayOfMonth], 1, days)) return;
  if (!count_register(r[kMonth], 1, 12)) return;
  count_register(r[kYear], 0, 99);
}

bool stopped(const ClockChip& chip) {
  return (chip.registers[kStatusB] & kSet) != 0;
}

std::uint8_t read_status_a(ClockChip& chip) {
  const std::uint8_t stored = chip.registers[kStatusA] & ~kUpdateInProgress;
  if (stopped(chip) || chip.update_window <= 0) return stored;
  if (--chip.update_window == 0) count_second(chip);
  return stored | kUpdateInProgress;
}

std::uint8_t read_selected(ClockChip& chip) {
  if (chip.selected == kStatusA) return read_status_a(chip);
  const std::uint8_t value = chip.registers[chip.selected];
  // Reading the interrupt flags clears them.
  if (chip.selected == kStatusC) chip.registers[kStatusC] = 0;
  return value;
}

// An update chosen to come right after this read.
void update_after_read(ClockChip& chip) {
  const int read = ++chip.reads[chip.selected];
  for (const UpdateAfterRead& update : chip.updates_after_reads) {
    if (update.reg == chip.selected && update.read == read && !stopped(chip)) count_second(chip);
  }
}

std::uint8_t read_chip(ClockChip& chip, std::uint16_t port) {
  // The index port is write-only: reading it finds nothing driving the bus.
  if (!chip.present || port == kIndexPort) return 0xFF;
  const std::uint8_t value = read_selected(chip);
  update_after_read(chip);
  return value;
}

void write_chip(ClockChip& chip, std::uint16_t port, std::uint8_t value) {
  if (!chip.present) return;
  if (port == kIndexPort) {
    chip.selected = value & kRegisterMask;
    return;
  }
  switch (chip.selected) {
    case kStatusA:
      chip.registers[kStatusA] = value & ~kUpdateInProgress;
      break;
    case kStatusC:
    case kStatusD:
      break;  // read-only
    default:
      chip.registers[chip.selected] = value;
  }
}

bool is_chip_port(std::uint16_t port) {
  return port == kIndexPort || port == kDataPort;
}

}  // namespace

std::uint8_t port_in(Machine& machine, std::uint16_t port) {
  const std::uint8_t value = is_chip_port(port) ? read_chip(machine.chip, port) : 0xFF;
  machine.port_log.push_back({false, port, value});
  return value;
}

void port_out(Machine& machine, std::uint16_t port, std::uint8_t value) {
  machine.port_log.push_back({true, port, value});
  if (is_chip_port(port)) write_chip(machine.chip, port, value);
}

void set_chip_time(Machine& machine, std::uint8_t month, std::uint8_t day, std::uint8_t hours,
                   std::uint8_t minutes, std::uint8_t seconds) {
  auto& r = machine.chip.registers;
  r[kSeconds] = to_bcd(seconds);
  r[kMinutes] = to_bcd(minutes);
  r[kHours] = to_bcd(hours);
  r[kDayOfMonth] = to_bcd(day);
  r[kMonth] = to_bcd(month);
  r[kYear] = 0x90;
  r[kStatusA] = kTimeBase32768Hz | kPeriodicRate1024Hz;
  r[kStatusB] = kTwentyFourHour;  // BCD, no interrupts
  r[kStatusC] = 0x00;
  r[kStatusD] = kValidRamAndTime;
}

std::vector<ChipWrite> chip_writes(const Machine& machine) {
  std::vector<ChipWrite> writes;
  std::uint8_t selected = 0;  // the chip's selection before any index write
  for (const PortAccess& access : machine.port_log) {
    if (!access.write) continue;
    if (access.port == kIndexPort) selected = access.value & kRegisterMask;
    if (access.port == kDataPort) writes.push_back({selected, access.value});
  }
  return writes;
}

}  // namespace sim
