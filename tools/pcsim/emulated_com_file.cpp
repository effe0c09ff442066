// The .COM file that the emulated engine runs.
#include <fstream>
#include <iterator>

#include "pcsim/engine.h"

namespace pcsim {

std::string built_com_path() {
  return QUORVANE_BUILT_COM;
}

std::vector<std::uint8_t> read_com_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw sim::Failure("cannot read the program file " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace pcsim
