// The argument text from the command tail.
#pragma once

#include "runtime/text.h"

namespace app {

runtime::Text command_tail();
runtime::Text upper_case(runtime::TextView text);
runtime::Text trim_right(runtime::TextView text);
runtime::Text trim_left(runtime::TextView text);

}  // namespace app
