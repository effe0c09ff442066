// The files the MSP430 driver hands to llvm-mc and mspdebug: a directory of
// its own, removed with everything in it when done, and the shell commands
// that run the tools on them.
#pragma once

#include <filesystem>
#include <string>

namespace route {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// path in single quotes for /bin/sh; the driver's own paths hold no quote.
std::string shell_quoted(const std::filesystem::path& path);

void write_text_file(const std::filesystem::path& path, const std::string& text);
std::string read_text_file(const std::filesystem::path& path);

// Runs command through the shell; false when it did not exit with 0.
bool run_shell(const std::string& command);

}  // namespace route
