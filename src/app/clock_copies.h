// The two copies: chip into DOS, DOS into chip.
#pragma once

#include "runtime/text.h"

namespace app {

void SETDOS(const runtime::TextView& date_text, const runtime::TextView& time_text);
void SETRTC();

}  // namespace app
