#include "app/join.h"

namespace app {

runtime::Text join(std::initializer_list<runtime::TextView> parts) {
  runtime::Text joined;
  for (const runtime::TextView& part : parts) joined = runtime::concat_text(joined, part);
  return joined;
}

}  // namespace app
