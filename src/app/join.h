// Joins texts left to right with concat_text, as the report lines are formed.
#pragma once

#include <initializer_list>

#include "runtime/text.h"

namespace app {

runtime::Text join(std::initializer_list<runtime::TextView> parts);

}  // namespace app
