// The .COM file that the emulated engine runs.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pcsim/engine.h"

namespace pcsim {

std::string built_com_path() {
  return QUORVANE_BUILT_COM;
}

// A pcsim inside the build tree runs the build's program; any other, the
// installed one, runs the program installed beside it and nothing else, so
// that a copy never runs a build tree's program by chance.
std::string default_com_path() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return built_com_path();
  const std::filesystem::path build_tree = QUORVANE_BUILD_TREE;
  const auto [tree_end, unused] =
      std::mismatch(build_tree.begin(), build_tree.end(), executable.begin(), executable.end());
  if (tree_end == build_tree.end()) return built_com_path();
  return (executable.parent_path().parent_path() / QUORVANE_INSTALLED_COM).string();
}

std::vector<std::uint8_t> read_com_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw sim::Failure("cannot read the program file " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace pcsim
