// One report pass: the chip's and DOS's date and time side by side.
#pragma once

namespace app {

void clock_report();

}  // namespace app
