// The checks across pcsim's options that a single value cannot make: a
// screen that the adapter offers, and options that would have no effect in
// the run given. Each gives the one line that refuses the options, or
// nothing when they stand.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pcsim/options.h"

namespace pcsim {

// Whether the command line gave the option of that name.
using OptionGiven = std::function<bool(const std::string& name)>;

// The adapter, mode, rows and cursor together.
std::optional<std::string> refuse_screen(const VideoChoice& video, const OptionGiven& given);

// --font without a picture; --disk-space, --disk-fault and --write-behind
// without a file on standard output.
std::optional<std::string> refuse_without_effect(const Options& options, const OptionGiven& given);

}  // namespace pcsim
