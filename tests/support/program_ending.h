// Runs a piece of code as the whole program on a simulated PC whose standard
// output is a file, for tests of what ends the program with a report.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim_binding.h"
#include "runtime/program.h"
#include "sim/machine.h"
#include "support/screen_text.h"
#include "support/wording.h"

namespace testing_support {

struct Ending {
  int exit_code;
  std::string output;
};

// `setup`, when given, changes the machine further before the run.
inline Ending run_program(void (*driver)(), void (*setup)(sim::Machine&) = nullptr) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::build_psp(machine, sim::typed_tail(""));
  machine.dos.output = sim::Device::file;
  if (setup) setup(machine);
  platform::bind_machine(&machine);
  EXPECT_THROW(runtime::start_program(driver, [] {}), platform::ProgramEnded);
  platform::bind_machine(nullptr);
  return {machine.dos.exit_code,
          std::string(machine.dos.output_bytes.begin(), machine.dos.output_bytes.end())};
}

// The output holds the run-time error report for `message`, at any location.
inline bool holds_report(const std::string& output, const std::string& message) {
  return mask_locations(output).find(report_stream(message)) != std::string::npos;
}

// The location in a run-time error report: "SSSS:OOOO", or "" without one.
inline std::string reported_address(const std::string& output) {
  const std::string marker = kBeforeTheLocation;
  const std::size_t at = output.find(marker);
  return at == std::string::npos ? "" : output.substr(at + marker.size(), 9);
}

}  // namespace testing_support
