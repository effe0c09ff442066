// A batch is one mspdebug run of the simulator. Each case has a command
// file, which mspdebug's "read" runs: it loads the image (shared by all
// cases), writes the case's memory, its return address and a loader, sets
// SR to 0 and PC to the loader, steps a bounded number of instructions
// (stepping, unlike running to a breakpoint, cannot hang on code that never
// returns) and dumps the memory asked for. The loader moves the case's
// registers in and branches to the entry, which costs far less output than
// setting each register from the debugger; the return address holds a jump
// to itself, so a case that returns early waits there for the rest of its
// steps.
//
// mspdebug reads its standard input a byte at a time but files given to
// "read" a line at a time, so standard input names only the command files.
// "read" gives up on a file at its first failing command, which is how a
// simulator fault in a step ends its case (one file for the whole batch
// would end there too). Every command is echoed, after the prompt or after
// "=> " in a file, and faults come in order with the rest; the output is
// split at the echoes and each response checked against what its command
// prints.
#include "msp430_sim.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "msp430_sim_scratch.h"

namespace route {

namespace {

constexpr std::uint16_t kLoaderAddress = kMsp430ReservedStart;
constexpr std::uint16_t kMoveImmediateToRegister = 0x4030;  // mov #imm, rN: 0x4030 | N
constexpr std::uint16_t kJumpToItself = 0x3FFF;
constexpr std::uint32_t kLoaderInstructions = 14;  // r4-r15 and SP moved, then the branch
static_assert(kLoaderAddress + 4 * kLoaderInstructions == kMsp430ReturnAddress,
              "the return address follows the loader");
// The simulator steps about 50 million instructions a second: a case stays
// within a few seconds.
constexpr std::uint32_t kMaxInstructionLimit = 100'000'000;
constexpr std::size_t kBytesPerWrite = 64;  // "read" takes lines of up to about 1000 characters
const std::string kPrompt = "(mspdebug) ";
const std::string kFileEcho = "=> ";
const std::string kImageFile = "image.bin";

using Bytes = std::vector<std::uint8_t>;
using RegisterFile = std::array<std::uint16_t, 16>;

std::string hex(std::uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

void check_usable(std::uint32_t address, std::uint32_t length, const std::string& what) {
  if (address < kMsp430MemoryStart || address + length > kMsp430ReservedStart)
    throw std::invalid_argument(what + " at " + hex(address) + ", " + std::to_string(length) +
                                " bytes, lies outside the usable memory " +
                                hex(kMsp430MemoryStart) + "-" + hex(kMsp430ReservedStart - 1));
}

void check_case(const Msp430Case& one, std::size_t index) {
  const std::string name = "case " + std::to_string(index) + ": ";
  if (one.entry % 2 != 0) throw std::invalid_argument(name + "odd entry " + hex(one.entry));
  check_usable(one.entry, 2, name + "the entry");
  const std::uint16_t sp = one.registers[kMsp430Sp];
  if (sp % 2 != 0) throw std::invalid_argument(name + "odd SP " + hex(sp));
  check_usable(sp - 2u, 2, name + "the return address");
  for (const Msp430MemoryBlock& block : one.writes)
    check_usable(block.address, static_cast<std::uint32_t>(block.bytes.size()), name + "a write");
  for (const Msp430MemoryRange& range : one.reads) {
    if (range.length == 0)
      throw std::invalid_argument(name + "an empty read at " + hex(range.address));
    check_usable(range.address, range.length, name + "a read");
  }
  if (one.instruction_limit == 0 || one.instruction_limit > kMaxInstructionLimit)
    throw std::invalid_argument(name + "instruction limit " +
                                std::to_string(one.instruction_limit) + " outside 1-" +
                                std::to_string(kMaxInstructionLimit));
}

void append16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The loader, then the jump to itself at the return address.
Msp430MemoryBlock loader(const Msp430Case& one) {
  Msp430MemoryBlock area{kLoaderAddress, {}};
  const auto move = [&](int reg, std::uint16_t value) {
    append16(area.bytes, static_cast<std::uint16_t>(kMoveImmediateToRegister | reg));
    append16(area.bytes, value);
  };
  for (int reg = 4; reg < 16; ++reg) move(reg, one.registers[reg]);
  move(kMsp430Sp, static_cast<std::uint16_t>(one.registers[kMsp430Sp] - 2));
  move(kMsp430Pc, one.entry);
  append16(area.bytes, kJumpToItself);
  return area;
}

std::vector<Msp430MemoryBlock> case_memory(const Msp430Case& one) {
  std::vector<Msp430MemoryBlock> blocks = one.writes;
  Msp430MemoryBlock return_address{static_cast<std::uint16_t>(one.registers[kMsp430Sp] - 2), {}};
  append16(return_address.bytes, kMsp430ReturnAddress);
  blocks.push_back(return_address);
  blocks.push_back(loader(one));
  return blocks;
}

void append_writes(std::vector<std::string>& commands, const Msp430MemoryBlock& block) {
  static const char kDigits[] = "0123456789abcdef";
  for (std::size_t at = 0; at < block.bytes.size(); at += kBytesPerWrite) {
    std::string command = "mw " + hex(static_cast<std::uint32_t>(block.address + at));
    for (std::size_t i = at; i < std::min(at + kBytesPerWrite, block.bytes.size()); ++i) {
      command += ' ';
      command += kDigits[block.bytes[i] >> 4];
      command += kDigits[block.bytes[i] & 0xF];
    }
    commands.push_back(command);
  }
}

struct Response {
  std::string command;
  std::vector<std::string> lines;
};

std::vector<Response> split_responses(const std::string& output) {
  std::vector<Response> responses;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, kPrompt.size(), kPrompt) == 0) {
      responses.push_back({line.substr(kPrompt.size()), {}});
    } else if (line.compare(0, kFileEcho.size(), kFileEcho) == 0) {
      responses.push_back({line.substr(kFileEcho.size()), {}});
    } else if (responses.empty()) {
      throw std::runtime_error("mspdebug printed before its first prompt: " + line);
    } else {
      responses.back().lines.push_back(line);
    }
  }
  return responses;
}

std::runtime_error unexpected(const Response& response, const std::string& what) {
  std::string text = "mspdebug's response to \"" + response.command + "\": " + what;
  for (const std::string& line : response.lines) text += "\n  " + line;
  return std::runtime_error(text);
}

std::optional<std::uint32_t> hex_value(const std::string& digits) {
  if (digits.empty() || digits.size() > 8 ||
      digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

std::uint32_t parse_hex(const std::string& digits, const Response& response) {
  const std::optional<std::uint32_t> value = hex_value(digits);
  if (!value) throw unexpected(response, "not a number: " + digits);
  return *value;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int register_number(const std::string& name) {
  if (name == "PC") return kMsp430Pc;
  if (name == "SP") return kMsp430Sp;
  if (name == "SR") return kMsp430Sr;
  if (name.size() >= 2 && name[0] == 'R' &&
      name.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int number = std::stoi(name.substr(1));
    if (number >= 3 && number < 16) return number;
  }
  return -1;
}

// The four lines "( PC: 04400)  ( R4: 0ffff)  ( R8: 0ffff)  (R12: 0ffff)"
// and on, then a disassembly at PC.
RegisterFile parse_registers(const Response& response) {
  if (response.lines.size() < 4) throw unexpected(response, "no register block");
  RegisterFile registers{};
  std::array<bool, 16> seen{};
  for (std::size_t row = 0; row < 4; ++row) {
    const std::string& line = response.lines[row];
    for (auto open = line.find('('); open != std::string::npos; open = line.find('(', open + 1)) {
      const auto colon = line.find(':', open);
      const auto close = line.find(')', open);
      if (colon == std::string::npos || close == std::string::npos || colon > close)
        throw unexpected(response, "a register's field is malformed");
      const int number = register_number(trimmed(line.substr(open + 1, colon - open - 1)));
      if (number < 0 || seen[number]) throw unexpected(response, "an unknown or repeated register");
      seen[number] = true;
      registers[number] = static_cast<std::uint16_t>(
          parse_hex(trimmed(line.substr(colon + 1, close - colon - 1)), response));
    }
  }
  for (bool found : seen)
    if (!found) throw unexpected(response, "a register is missing");
  for (std::size_t row = 4; row < response.lines.size(); ++row) {
    const std::string& line = response.lines[row];
    const bool heading = line.compare(0, 2, "0x") == 0 && line.back() == ':';
    const bool listed = line.compare(0, 4, "    ") == 0 && line.find(':') != std::string::npos;
    if (!heading && !listed) throw unexpected(response, "unexpected text after the registers");
  }
  return registers;
}

bool names(const std::string& text, std::size_t index) {
  return text.compare(0, 2, "0x") == 0 && hex_value(text.substr(2)) == index;
}

// "= 0x3" prints "0x00003 = 0x0003": the expression and its value.
void check_marker(const Response& response, std::size_t index) {
  const std::string line = response.lines.size() == 1 ? response.lines[0] : "";
  const auto equals = line.find(" = ");
  if (equals == std::string::npos || !names(line.substr(0, equals), index) ||
      !names(line.substr(equals + 3), index))
    throw unexpected(response, "not case " + std::to_string(index) + "'s marker");
}

void check_loaded(const Response& response, std::size_t bytes) {
  if (response.lines != std::vector<std::string>{"Done, " + std::to_string(bytes) + " bytes total"})
    throw unexpected(response, "the image's " + std::to_string(bytes) + " bytes not loaded");
}

void check_silent(const Response& response) {
  if (!response.lines.empty()) throw unexpected(response, "output where none was due");
}

void check_at_loader(const Response& response) {
  const RegisterFile registers = parse_registers(response);
  if (registers[kMsp430Pc] != kLoaderAddress || registers[kMsp430Sr] != 0)
    throw unexpected(response, "PC not at the loader with SR 0");
}

// Lines "    04400: 0c 5d 30 41 ... |.]0A...|", 16 bytes to a line.
Bytes dumped(const Response& response, const Msp430MemoryRange& range) {
  Bytes bytes;
  for (const std::string& line : response.lines) {
    const auto colon = line.find(':');
    if (colon == std::string::npos ||
        parse_hex(trimmed(line.substr(0, colon)), response) != range.address + bytes.size())
      throw unexpected(response, "a line not at the next address");
    std::istringstream fields(line.substr(colon + 1));
    std::string field;
    while (fields >> field && field[0] != '|') {
      if (field.size() != 2) throw unexpected(response, "a byte not of two digits");
      bytes.push_back(static_cast<std::uint8_t>(parse_hex(field, response)));
    }
  }
  if (bytes.size() != range.length) throw unexpected(response, "not the bytes asked for");
  return bytes;
}

// A case's commands, in the order the responses are checked in.
struct CaseScript {
  std::string file;  // the commands, for "read"
  std::string marker, load;
  std::vector<std::string> writes;
  std::string set_sr, set_pc, step;
  std::vector<std::string> dumps;
  std::size_t step_line = 0;  // its line in the file, which "read" names when the step fails
};

CaseScript write_case(const Msp430Program& program, const Msp430Case& one, std::size_t index,
                      const ScratchDirectory& scratch) {
  CaseScript script;
  script.file = std::to_string(index) + ".cmd";
  script.marker = "= " + hex(static_cast<std::uint32_t>(index));
  script.load = "load_raw " + kImageFile + " " + hex(program.load_address);
  for (const Msp430MemoryBlock& block : case_memory(one)) append_writes(script.writes, block);
  script.set_sr = "set sr 0";
  script.set_pc = "set pc " + hex(kLoaderAddress);
  script.step = "step " + std::to_string(kLoaderInstructions + one.instruction_limit);
  for (const Msp430MemoryRange& range : one.reads)
    script.dumps.push_back("md " + hex(range.address) + " " + hex(range.length));
  script.step_line = 5 + script.writes.size();

  std::string text = script.marker + "\n" + script.load + "\n";
  for (const std::string& write : script.writes) text += write + "\n";
  text += script.set_sr + "\n" + script.set_pc + "\n" + script.step + "\n";
  for (const std::string& dump : script.dumps) text += dump + "\n";
  write_text_file(scratch.file(script.file), text);
  return script;
}

std::vector<Response> run_mspdebug(const ScratchDirectory& scratch,
                                   const std::vector<CaseScript>& scripts) {
  std::string input;
  for (const CaseScript& script : scripts) input += "read " + script.file + "\n";
  write_text_file(scratch.file("input"), input);
  // readline keeps every line in its history, and its upkeep per line grows
  // with the history; without one a long batch stays linear.
  write_text_file(scratch.file("inputrc"), "set history-size 0\n");
  const std::string command = "cd " + shell_quoted(scratch.file("")) + " && INPUTRC=inputrc " +
                              shell_quoted(MSPDEBUG_EXECUTABLE) +
                              " -n -q sim < input > output 2>&1";
  const bool exited_cleanly = run_shell(command);
  const std::string output = read_text_file(scratch.file("output"));
  if (!exited_cleanly)
    throw std::runtime_error("mspdebug failed; its output ends:\n" +
                             output.substr(output.size() > 2000 ? output.size() - 2000 : 0));
  return split_responses(output);
}

class Responses {
 public:
  explicit Responses(std::vector<Response> responses) : responses_(std::move(responses)) {}

  const Response& next(const std::string& command) {
    if (next_ == responses_.size())
      throw std::runtime_error("mspdebug's output ends before \"" + command + "\"");
    const Response& response = responses_[next_++];
    if (response.command != command)
      throw unexpected(response, "echoed in place of \"" + command + "\"");
    return response;
  }

  // After the last command, mspdebug prompts once more and meets the end.
  void check_finished() {
    const Response& last = next("");
    if (!last.lines.empty() || next_ != responses_.size())
      throw unexpected(last, "more output than the commands make");
  }

 private:
  std::vector<Response> responses_;
  std::size_t next_ = 0;
};

// A fault stops the step with the simulator's message, and "read" then
// leaves the rest of the case's file.
Msp430Outcome stepped(const Response& response, const CaseScript& script, std::uint32_t limit) {
  Msp430Outcome outcome;
  const std::string abandoned =
      "read: error processing " + script.file + " (line " + std::to_string(script.step_line) + ")";
  if (!response.lines.empty() && response.lines.back() == abandoned) {
    for (std::size_t i = 0; i + 1 < response.lines.size(); ++i) {
      if (response.lines[i].compare(0, 5, "sim: ") != 0)
        throw unexpected(response, "a failed step without the simulator's fault");
      outcome.failure += (outcome.failure.empty() ? "" : "; ") + response.lines[i];
    }
    if (outcome.failure.empty()) throw unexpected(response, "a failed step without a fault");
    outcome.faulted = true;
    return outcome;
  }
  outcome.registers = parse_registers(response);
  outcome.returned = outcome.registers[kMsp430Pc] == kMsp430ReturnAddress;
  if (!outcome.returned)
    outcome.failure = "did not return within " + std::to_string(limit) + " instructions: PC " +
                      hex(outcome.registers[kMsp430Pc]) + ", SR " +
                      hex(outcome.registers[kMsp430Sr]);
  return outcome;
}

Msp430Outcome outcome_of(Responses& responses, const CaseScript& script, const Msp430Case& one,
                         std::size_t index, std::size_t image_bytes) {
  if (!responses.next("read " + script.file).lines.empty())
    throw std::runtime_error("mspdebug could not read " + script.file);
  check_marker(responses.next(script.marker), index);
  check_loaded(responses.next(script.load), image_bytes);
  for (const std::string& write : script.writes) check_silent(responses.next(write));
  parse_registers(responses.next(script.set_sr));
  check_at_loader(responses.next(script.set_pc));
  Msp430Outcome outcome = stepped(responses.next(script.step), script, one.instruction_limit);
  if (outcome.faulted) return outcome;
  for (std::size_t i = 0; i < one.reads.size(); ++i)
    outcome.reads.push_back(dumped(responses.next(script.dumps[i]), one.reads[i]));
  return outcome;
}

}  // namespace

std::vector<Msp430Outcome> run_msp430(const Msp430Program& program,
                                      const std::vector<Msp430Case>& cases) {
  if (program.image.empty()) throw std::invalid_argument("the program holds no code");
  check_usable(program.load_address, static_cast<std::uint32_t>(program.image.size()), "the image");
  for (std::size_t index = 0; index < cases.size(); ++index) check_case(cases[index], index);

  ScratchDirectory scratch;
  write_text_file(scratch.file(kImageFile),
                  std::string(program.image.begin(), program.image.end()));
  std::vector<CaseScript> scripts;
  for (std::size_t index = 0; index < cases.size(); ++index)
    scripts.push_back(write_case(program, cases[index], index, scratch));
  Responses responses(run_mspdebug(scratch, scripts));

  std::vector<Msp430Outcome> outcomes;
  for (std::size_t index = 0; index < cases.size(); ++index)
    outcomes.push_back(
        outcome_of(responses, scripts[index], cases[index], index, program.image.size()));
  responses.check_finished();
  return outcomes;
}

}  // namespace route
