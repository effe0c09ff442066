// INT 21h: the DOS functions a small console program uses.
#include <algorithm>
#include <vector>

#include "sim/services.h"

namespace sim {

namespace {

constexpr std::uint16_t kFailedOnCriticalError = 0x53;
constexpr std::uint16_t kInvalidHandle = 0x06;
constexpr std::uint8_t kDirectInput = 0xFF;  // DL of function 06h
constexpr std::uint8_t kCtrlBreakVector = 0x23;

[[noreturn]] void unknown(const std::string& what) {
  fail("unknown request INT 21h " + what);
}

std::string function_name(std::uint8_t ah) {
  return "AH=" + hex_byte(ah) + "h";
}
std::string subfunction_name(const Registers& r) {
  return function_name(high(r.ax)) + " AL=" + hex_byte(low(r.ax)) + "h";
}

void output_byte(Machine& machine, std::uint8_t byte) {
  write_standard_output(machine, &byte, 1);
}

constexpr std::uint8_t kCtrlC = 0x03;

// A key request's read. FreeDOS acts on a Ctrl-C or Ctrl-Break that it reads
// whatever the break check says: dos_services then calls INT 23h.
std::uint8_t read_key(Machine& machine, const std::string& reader) {
  if (machine.dos.input != Device::console)
    fail(reader + " reads redirected standard input, which this machine does not model");
  const std::uint8_t key = take_key(machine, reader);
  if (key == kCtrlC && machine.dos.flavour == DosFlavour::freedos) machine.dos.break_in_read = true;
  return key;
}

void direct_console(Machine& machine, Registers& r) {
  if (low(r.dx) != kDirectInput) {
    output_byte(machine, low(r.dx));
    return;
  }
  if (machine.dos.input != Device::console)
    fail(
        "INT 21h AH=06h DL=FFh reads redirected standard input, which this machine does not model");
  r.zero = machine.dos.type_ahead.empty();
  set_low(r.ax, r.zero ? 0 : take_key(machine, "INT 21h AH=06h"));
}

void write_string(Machine& machine, Registers& r) {
  for (std::uint16_t offset = r.dx;; ++offset) {
    const std::uint8_t byte = byte_at(machine, r.ds, offset);
    if (byte == '$') return;
    output_byte(machine, byte);
  }
}

// 0Ch: the type-ahead goes, the keys that come after it arrive, then the
// input function in AL runs.
void flush_and_read(Machine& machine, Registers& r) {
  Dos& dos = machine.dos;
  dos.type_ahead.clear();
  dos.type_ahead.insert(dos.type_ahead.end(), dos.keys_after_flush.begin(),
                        dos.keys_after_flush.end());
  dos.keys_after_flush.clear();
  const std::uint8_t function = low(r.ax);
  const std::uint8_t key = read_key(machine, "INT 21h " + subfunction_name(r));
  set_low(r.ax, key);
  if (function == 0x01) output_byte(machine, key);  // read with echo
}

std::uint32_t vector_address(std::uint8_t number) {
  return std::uint32_t{number} * 4;
}

void get_vector(Machine& machine, Registers& r) {
  r.bx = word_at(machine, vector_address(low(r.ax)));
  r.es = word_at(machine, vector_address(low(r.ax)) + 2);
}

void set_vector(Machine& machine, Registers& r) {
  set_word_at(machine, vector_address(low(r.ax)), r.dx);
  set_word_at(machine, vector_address(low(r.ax)) + 2, r.ds);
}

void get_date(Machine& machine, Registers& r) {
  const Date& date = machine.dos.date;
  r.cx = date.year;
  r.dx = static_cast<std::uint16_t>((date.month << 8) | date.day);
  set_low(r.ax, day_of_week(date));
}

void set_date(Machine& machine, Registers& r) {
  const Date date{r.cx, high(r.dx), low(r.dx)};
  const bool accepted = date_exists(date);
  if (accepted) machine.dos.date = date;
  set_low(r.ax, accepted ? 0x00 : 0xFF);
}

void get_time(Machine& machine, Registers& r) {
  const Time& time = machine.dos.time;
  r.cx = static_cast<std::uint16_t>((time.hours << 8) | time.minutes);
  r.dx = static_cast<std::uint16_t>((time.seconds << 8) | time.hundredths);
}

void set_time(Machine& machine, Registers& r) {
  const Time time{high(r.cx), low(r.cx), high(r.dx), low(r.dx)};
  const bool accepted = time_exists(time);
  if (accepted) machine.dos.time = time;
  set_low(r.ax, accepted ? 0x00 : 0xFF);
}

void get_version(Machine& machine, Registers& r) {
  // DOS 1 does not know the function and leaves AL at 0.
  if (machine.dos.major < 2) {
    set_low(r.ax, 0);
    return;
  }
  r.ax = static_cast<std::uint16_t>((machine.dos.minor << 8) | machine.dos.major);
  r.bx = 0;
  r.cx = 0;
}

void break_check(Machine& machine, Registers& r) {
  if (low(r.ax) == 0x00) {
    set_low(r.dx, machine.dos.break_check ? 1 : 0);
    return;
  }
  machine.dos.break_check = (low(r.dx) & 1) != 0;
}

void write_handle(Machine& machine, Registers& r) {
  if (r.bx != 1 && r.bx != 2)
    fail("INT 21h AH=40h on handle " + std::to_string(r.bx) +
         ", which this machine does not model");
  std::vector<std::uint8_t> bytes(r.cx);
  for (std::uint16_t i = 0; i < r.cx; ++i)
    bytes[i] = byte_at(machine, r.ds, static_cast<std::uint16_t>(r.dx + i));
  if (r.bx == 2) {
    // Standard error stays on the console whatever standard output is.
    ++machine.dos.standard_error_writes;
    for (std::uint8_t byte : bytes) teletype(machine, byte);
    r.ax = r.cx;
    r.carry = false;
    return;
  }
  const WriteOutcome outcome = write_standard_output(machine, bytes.data(), r.cx);
  r.carry = outcome.refused;
  r.ax = outcome.refused ? kFailedOnCriticalError : outcome.written;
}

std::uint16_t device_word(Device device) {
  switch (device) {
    case Device::console:
      return 0x80D3;  // character device, console input and output
    case Device::nul:
      return 0x8084;
    case Device::printer:
      return 0x80A0;
    case Device::file:
      return 0x0002;  // a file on drive C:
  }
  return 0;
}

void device_information(Machine& machine, Registers& r) {
  Device device;
  switch (r.bx) {
    case 0:
      device = machine.dos.input;
      break;
    case 1:
      device = machine.dos.output;
      break;
    case 2:
      device = Device::console;
      break;
    default:
      r.carry = true;
      r.ax = kInvalidHandle;
      return;
  }
  r.dx = device_word(device);
  r.ax = r.dx;
  r.carry = false;
}

void read_without_echo(Machine& machine, Registers& r) {
  set_low(r.ax, read_key(machine, "INT 21h " + function_name(high(r.ax))));
}

// The functions served. A function with sub-functions serves the AL values
// listed, and the log names it with AL; the others take any AL.
struct Function {
  std::uint8_t ah;
  std::vector<std::uint8_t> subfunctions;
  void (*serve)(Machine&, Registers&);
};

const std::vector<Function> kFunctions = {
    {0x00, {}, [](Machine& m, Registers&) { end_program(m, -1); }},
    {0x02, {}, [](Machine& m, Registers& r) { output_byte(m, low(r.dx)); }},
    {0x06, {}, direct_console},
    {0x07, {}, read_without_echo},
    {0x08, {}, read_without_echo},
    {0x09, {}, write_string},
    {0x0C, {0x01, 0x07, 0x08}, flush_and_read},
    {0x25, {}, set_vector},
    {0x2A, {}, get_date},
    {0x2B, {}, set_date},
    {0x2C, {}, get_time},
    {0x2D, {}, set_time},
    {0x30, {}, get_version},
    {0x33, {0x00, 0x01}, break_check},
    {0x35, {}, get_vector},
    {0x3E, {}, close_handle},
    {0x40, {}, write_handle},
    {0x44, {0x00}, device_information},
    {0x45, {}, duplicate_handle},
    {0x4C, {}, [](Machine& m, Registers& r) { end_program(m, low(r.ax)); }},
    {0x68, {}, commit_file},
};

// The function that serves the request; fails naming an unknown one.
const Function& function_for(const Registers& r) {
  const std::uint8_t ah = high(r.ax);
  const auto function = std::find_if(kFunctions.begin(), kFunctions.end(),
                                     [ah](const Function& f) { return f.ah == ah; });
  if (function == kFunctions.end()) unknown(function_name(ah));
  const std::vector<std::uint8_t>& served = function->subfunctions;
  if (!served.empty() && std::find(served.begin(), served.end(), low(r.ax)) == served.end())
    unknown(subfunction_name(r));
  return *function;
}

}  // namespace

void end_program(Machine& machine, int exit_code) {
  write_held_output_after_end(machine);
  restore_psp_vectors(machine);
  machine.dos.ended = true;
  machine.dos.exit_code = exit_code;
}

// Keys typed while the program runs reach the type-ahead as DOS goes on.
void take_typed_keys(Dos& dos) {
  auto& keys = dos.keys_during_run;
  while (!keys.empty() && keys.front().after_requests <= dos.requests.size()) {
    dos.type_ahead.push_back(keys.front().key);
    keys.erase(keys.begin());
  }
}

// DOS looks for a Ctrl-C at the head of the type-ahead on entry to its
// console functions, but for the direct ones (06h, 07h) and the flush
// (0Ch, which empties the buffer first), and on entry to every other function
// while the break check is on, but for 33h, which it serves before it looks.
bool looks_for_ctrl_c(const Dos& dos, std::uint8_t ah) {
  if (ah >= 0x01 && ah <= 0x0B) return ah != 0x06 && ah != 0x07;
  return ah != 0x0C && ah != 0x33 && dos.break_check;
}

// DOS echoes ^C and calls INT 23h. The program's own handler lets the
// request go on; any other is the shell's, which ends the program. True
// when the program has ended.
bool ends_at_ctrl_c(Machine& machine) {
  Dos& dos = machine.dos;
  log_request(machine, "23");
  if (dos.output == Device::console) {
    for (std::uint8_t c : {'^', 'C', '\r', '\n'}) teletype(machine, c);
  }
  if (word_at(machine, vector_address(kCtrlBreakVector) + 2) == kProgramSegment) {
    if (!machine.call_ctrl_break) fail("a Ctrl-C finds vector 23h in the program and no engine");
    machine.call_ctrl_break(machine);
    return false;
  }
  dos.ended_by_break = true;
  end_program(machine, dos.flavour == DosFlavour::freedos ? 3 : 0);
  return true;
}

// A Ctrl-C at the head of the type-ahead where DOS looks for one on entry.
bool ended_on_entry(Machine& machine, std::uint8_t ah) {
  Dos& dos = machine.dos;
  if (!looks_for_ctrl_c(dos, ah) || dos.type_ahead.empty() || dos.type_ahead.front() != kCtrlC)
    return false;
  dos.type_ahead.pop_front();
  return ends_at_ctrl_c(machine);
}

void dos_services(Machine& machine, Registers& r) {
  const std::uint8_t ah = high(r.ax);
  const Function& function = function_for(r);
  // DOS 1 has the functions up to 2Eh only.
  if (machine.dos.major < 2 && ah > 0x2E && ah != 0x30)
    fail("INT 21h " + function_name(ah) + " needs DOS 2.0 or later");
  take_typed_keys(machine.dos);
  if (ended_on_entry(machine, ah)) return;
  const bool subfunction = !function.subfunctions.empty();
  const std::string name = "21/" + hex_byte(ah) + (subfunction ? hex_byte(low(r.ax)) : "");
  const Registers asked = r;
  log_request(machine, name);
  function.serve(machine, r);
  // A key request that read a Ctrl-C (FreeDOS) starts again once the handler
  // lets it go on. The keys after the Ctrl-C are pressed after the ^C shows,
  // so they come after the flush that starts the request again.
  while (machine.dos.break_in_read) {
    Dos& dos = machine.dos;
    dos.break_in_read = false;
    if (ah == 0x0C) {
      dos.keys_after_flush.insert(dos.keys_after_flush.begin(), dos.type_ahead.begin(),
                                  dos.type_ahead.end());
      dos.type_ahead.clear();
    }
    if (ends_at_ctrl_c(machine)) return;
    r = asked;
    log_request(machine, name);
    function.serve(machine, r);
  }
}

}  // namespace sim
