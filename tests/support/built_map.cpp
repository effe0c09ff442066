#include "support/built_map.h"

#include "pcsim/engine.h"

namespace testing_support {

std::string built_map_path() {
  const std::string com = pcsim::built_com_path();
  return com.substr(0, com.find_last_of('/') + 1) + "QUORVANE.map";
}

}  // namespace testing_support
