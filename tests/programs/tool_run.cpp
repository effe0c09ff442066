/*
 * Starts a tool as a child process, collects its standard error through a pipe and turns the way
 * it ended into a ToolRun. A tool that fails is reported in that result, while a pipe, start or
 * wait that fails throws. SpawnActions holds the redirections that the child applies before it
 * becomes the tool. The rest gives callers a temporary directory bound to an object's lifetime,
 * and whole-file reads and writes.
 */
#include "tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace programs {

namespace {

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  void open(int descriptor, const std::string& path, int flags) {
    posix_spawn_file_actions_addopen(&actions_, descriptor, path.c_str(), flags, 0644);
  }
  void duplicate(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
  void change_directory(const std::string& path) {
    posix_spawn_file_actions_addchdir_np(&actions_, path.c_str());
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ToolRun run_tool(const std::vector<std::string>& arguments,
                 const std::filesystem::path& output_file, const std::filesystem::path& input_file,
                 const std::filesystem::path& working_directory) {
  if (arguments.empty()) throw std::invalid_argument("run_tool: no tool named");
  // Both ends close by themselves when the child becomes the tool; descriptor 2, made by dup2,
  // does not inherit O_CLOEXEC and stays open.
  int messages[2];
  if (pipe2(messages, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  SpawnActions actions;
  actions.open(0, input_file.empty() ? "/dev/null" : input_file.string(), O_RDONLY);
  actions.open(1, output_file.empty() ? "/dev/null" : output_file.string(),
               O_WRONLY | O_CREAT | O_TRUNC);
  actions.duplicate(messages[1], 2);
  // The child takes the actions in the order added, so relative input and output paths are opened
  // before this change of directory takes effect.
  if (!working_directory.empty()) actions.change_directory(working_directory.string());
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], actions.get(), nullptr, argv.data(), environ);
  ::close(messages[1]);
  if (spawned != 0) {
    ::close(messages[0]);
    throw std::system_error(spawned, std::generic_category(), "starting " + arguments[0]);
  }
  // Only standard error comes through the pipe, so reading it to its end
  // before waiting cannot stall the child.
  ToolRun run;
  char buffer[4096];
  // The parent's write end is already closed here; were it open, read would never return 0 and the
  // loop would not end.
  for (;;) {
    const ssize_t got = ::read(messages[0], buffer, sizeof buffer);
    if (got > 0) {
      run.messages.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(messages[0]);
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0)
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  // A tool killed by a signal keeps status -1, and so does not count as a clean exit.
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  run.exited_cleanly = run.status == 0;
  return run;
}

WorkDirectory::WorkDirectory(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  // mkdtemp has by now replaced the X's in pattern with the name it created.
  path_ = pattern;
}

WorkDirectory::~WorkDirectory() {
  if (kept_) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing first brings out an error still hidden in the buffer; a file that did not open fails
  // here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace programs
