// What each simulated video adapter offers: its text modes and their rows.
// The answers come from the simulated PC itself, so that pcsim refuses
// exactly the screens that the machine cannot set up.
#pragma once

#include <string>
#include <vector>

#include "sim/machine.h"

namespace pcsim {

// The text modes of the adapter (with 25 rows), in order.
std::vector<int> text_modes_offered(sim::Adapter adapter);
// The rows the adapter offers in a text mode, in order; none for a mode it
// lacks.
std::vector<int> rows_offered(sim::Adapter adapter, int mode);

// The columns of a text mode of the adapter; 0 for a mode it lacks.
int columns_of_mode(sim::Adapter adapter, int mode);

// Values as an offer lists them, in hex or decimal: "25", "25 or 43",
// "0, 1, 2, 3 or 7".
std::string listed_values(const std::vector<int>& values, bool in_hex);

// "MDA", "CGA", "EGA", "VGA".
std::string adapter_name(sim::Adapter adapter);

}  // namespace pcsim
