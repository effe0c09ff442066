// Where the program is entered: the one place that hands the utility's
// driver to the runtime, for the DOS start-up code and for a host alike.
#pragma once

#include <cstdint>

extern "C" {

// From the DOS start-up code, once the stack and the zeroed data are ready.
[[noreturn]] void quorvane_start();

// From the DOS fault handlers: a divide fault (FAULT_DIVISION_BY_ZERO) or an
// overflow trap (FAULT_OVERFLOW, platform/fault_numbers.h) at `offset` in the
// program's code.
[[noreturn]] void quorvane_fault(std::uint8_t number, std::uint16_t offset);
}

namespace app {

// The run on a host that runs the program again in one process.
[[noreturn]] void run_in_process();

}  // namespace app
