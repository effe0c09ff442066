// Runs the route's tools (clang, opt, llc, the translator, NASM, the linker,
// mspdebug) as child processes, without a shell, and keeps what they say.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace programs {

struct ToolRun {
  bool exited_cleanly = false;  // ran and exited with status 0
  int status = -1;              // the exit status, -1 where the tool did not exit by itself
  std::string messages;         // its standard error
};

// Runs arguments[0] (a path, or a name found on PATH) with the arguments,
// standard input from /dev/null or input_file, standard output to
// output_file (discarded when empty), standard error kept; in
// working_directory where one is given.
ToolRun run_tool(const std::vector<std::string>& arguments,
                 const std::filesystem::path& output_file = {},
                 const std::filesystem::path& input_file = {},
                 const std::filesystem::path& working_directory = {});

// A directory of its own under the system's temporary one, removed with
// everything in it when done unless kept.
class WorkDirectory {
 public:
  explicit WorkDirectory(const std::string& prefix);
  ~WorkDirectory();
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  void keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

void write_file(const std::filesystem::path& path, const std::string& text);
std::string read_file(const std::filesystem::path& path);

}  // namespace programs
