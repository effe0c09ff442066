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
#include "support/wording.h"

namespace {

namespace messages = testing_support::messages;
using testing_support::kBeforeTheLocation;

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
      {5, messages::kIllegalFunctionCall},
      {6, messages::kOverflow},
      {11, messages::kDivisionByZero},
      {14, messages::kOutOfStringSpace},
      {16, messages::kStringFormulaTooComplex},
      {24, messages::kDeviceTimeout},
      {25, messages::kDeviceFault},
      {27, messages::kOutOfPaper},
      {57, messages::kDeviceIoError},
      {68, messages::kDeviceUnavailable},
      {70, messages::kPermissionDenied},
      {71, messages::kDiskNotReady},
      {72, messages::kDiskMediaError},
      {1, messages::kUnprintableError},
      {26, messages::kUnprintableError},
      {255, messages::kUnprintableError},
  };
  for (const auto& c : cases) {
    raised_number = c.number;
    const testing_support::Ending ending = testing_support::run_program(raise_the_number);
    EXPECT_EQ(ending.output, "\r\n" + std::string(c.message) + kBeforeTheLocation + "1000:1234\r\n")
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
    if (line.find(kBeforeTheLocation) != std::string::npos)
      return line.substr(0, line.find(kBeforeTheLocation));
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
      {0x00, messages::kPermissionDenied, messages::kPermissionDenied},
      {0x01, messages::kDeviceUnavailable, messages::kDeviceUnavailable},
      {0x02, messages::kDiskNotReady, messages::kDeviceTimeout},
      {0x03, messages::kDeviceIoError, messages::kDeviceIoError},
      {0x04, messages::kDiskMediaError, messages::kDiskMediaError},
      {0x05, messages::kDeviceIoError, messages::kDeviceIoError},
      {0x06, messages::kDiskMediaError, messages::kDiskMediaError},
      {0x07, messages::kDiskMediaError, messages::kDiskMediaError},
      {0x08, messages::kDiskMediaError, messages::kDiskMediaError},
      {0x09, messages::kOutOfPaper, messages::kOutOfPaper},
      {0x0A, messages::kDeviceFault, messages::kDeviceFault},
      {0x0B, messages::kDeviceFault, messages::kDeviceFault},
      {0x0C, messages::kDeviceIoError, messages::kDeviceIoError},
      {0xFF, messages::kDeviceIoError, messages::kDeviceIoError},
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
