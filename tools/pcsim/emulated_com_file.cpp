// The .COM file that the emulated engine runs.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pcsim/engine.h"

namespace pcsim {

std::string built_com_path() {
  return QUORVANE_BUILT_COM;
}

std::string default_com_path() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed =
        executable.parent_path().parent_path() / QUORVANE_INSTALLED_COM;
    if (std::filesystem::is_regular_file(installed, error)) return installed.string();
  }
  return built_com_path();
}

std::vector<std::uint8_t> read_com_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw sim::Failure("cannot read the program file " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace pcsim
