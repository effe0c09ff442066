// The argument text from the command tail.
#pragma once

#include "runtime/text.h"

namespace app {

runtime::Text command_tail();
runtime::Text upper_case(const runtime::TextView& text);
runtime::Text trim_right(const runtime::TextView& text);
runtime::Text trim_left(const runtime::TextView& text);

}  // namespace app
