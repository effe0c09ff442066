// The .COM file that the emulated engine runs.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

// A folder opens as a file does and fails only at the read: both say why
// in the system's words.
std::vector<std::uint8_t> read_com_file(const std::string& path) {
  const auto cannot_read = [&path] {
    return sim::Failure("cannot read the program file " + path + ": " + std::strerror(errno));
  };
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw cannot_read();
  std::vector<std::uint8_t> image;
  std::uint8_t block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0)
    image.insert(image.end(), block, block + got);
  if (std::ferror(file)) {
    const sim::Failure failure = cannot_read();
    std::fclose(file);
    throw failure;
  }
  std::fclose(file);
  return image;
}

}  // namespace pcsim
