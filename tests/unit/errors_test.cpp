// What the program prints for each run-time error it reports, and for each
// critical-error code with which DOS says that the disk or device behind
// redirected output failed: the report's line, as a person sees it.
#include "runtime/errors.h"

#include <gtest/gtest.h>

#include <string>

#include "pcsim/engine.h"
#include "sim/machine.h"
#include "support/engines.h"
#include "support/program_ending.h"
#include "support/screen_text.h"

namespace {

constexpr const char* kModule = " in module KELDOR   at address ";

std::uint8_t raised_number = 0;

void raise_the_number() {
  runtime::raise_error(raised_number, 0x1234);
}

// Each number the layer raises, with its report's line; one without text
// of its own is an unprintable error.
TEST(ErrorReport, EachNumberPrintsItsMessage) {
  const struct {
    std::uint8_t number;
    const char* message;
  } cases[] = {
      {5, "Illegal function call"},
      {6, "Overflow"},
      {11, "Division by zero"},
      {14, "Out of string space"},
      {16, "String formula too complex"},
      {24, "Device timeout"},
      {25, "Device fault"},
      {27, "Out of paper"},
      {57, "Device I/O error"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {1, "Unprintable error"},
      {26, "Unprintable error"},
      {255, "Unprintable error"},
  };
  for (const auto& c : cases) {
    raised_number = c.number;
    const testing_support::Ending ending = testing_support::run_program(raise_the_number);
    EXPECT_EQ(ending.output, "\r\n" + std::string(c.message) + kModule + "1000:1234\r\n")
        << +c.number;
  }
}

// A run whose redirected output fails at its first write with the code:
// the report reaches the screen too, since the stream lost it.
std::string reported_line(const testing_support::Engine& engine, sim::Device output,
                          std::uint8_t code) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  sim::build_psp(machine, sim::typed_tail(""));
  machine.dos.output = output;
  machine.dos.output_fault.fails_from_write = 0;
  machine.dos.output_fault.on_disk = output == sim::Device::file;
  machine.dos.output_fault.code = code;
  engine.run(machine);
  for (const std::string& line : testing_support::screen_lines(machine))
    if (line.find(kModule) != std::string::npos) return line.substr(0, line.find(kModule));
  return "(no report on the screen)";
}

// DOS's critical-error codes, on a disk (a redirected file) and on a
// device (a printer), as the report names them.
TEST(ErrorReport, EachCriticalErrorCodePrintsItsMessage) {
  const struct {
    std::uint8_t code;
    const char* on_disk;
    const char* on_device;
  } cases[] = {
      {0x00, "Permission denied", "Permission denied"},
      {0x01, "Device unavailable", "Device unavailable"},
      {0x02, "Disk not ready", "Device timeout"},
      {0x03, "Device I/O error", "Device I/O error"},
      {0x04, "Disk-media error", "Disk-media error"},
      {0x05, "Device I/O error", "Device I/O error"},
      {0x06, "Disk-media error", "Disk-media error"},
      {0x07, "Disk-media error", "Disk-media error"},
      {0x08, "Disk-media error", "Disk-media error"},
      {0x09, "Out of paper", "Out of paper"},
      {0x0A, "Device fault", "Device fault"},
      {0x0B, "Device fault", "Device fault"},
      {0x0C, "Device I/O error", "Device I/O error"},
      {0xFF, "Device I/O error", "Device I/O error"},
  };
  for (const testing_support::Engine& engine : testing_support::kEngines) {
    for (const auto& c : cases) {
      EXPECT_EQ(reported_line(engine, sim::Device::file, c.code), c.on_disk)
          << engine.name << ", code " << +c.code;
      EXPECT_EQ(reported_line(engine, sim::Device::printer, c.code), c.on_device)
          << engine.name << ", code " << +c.code;
    }
  }
}

}  // namespace
