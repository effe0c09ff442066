// The program driver: argument, banner, report passes, copies, end.
#pragma once

namespace app {

[[noreturn]] void program_driver();

}  // namespace app
