// The two copies: chip into DOS, DOS into chip.
#pragma once

#include "runtime/text.h"

namespace app {

void SETDOS(runtime::TextView date_text, runtime::TextView time_text);
void SETRTC();

}  // namespace app
