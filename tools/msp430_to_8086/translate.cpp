#include "translate.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "analyses/demanded_bits.h"
#include "analyses/flag_liveness.h"
#include "analyses/helper_calls.h"
#include "analyses/reachability.h"
#include "analyses/stack_frame.h"
#include "read/rewrite.h"
#include "read/source.h"
#include "write/registers.h"
#include "write/status_word.h"
#include "write/writer.h"

namespace msp430_to_8086 {

namespace {

enum class Section { kText, kReadOnly, kData, kBss, kDiscarded };

struct Output {
  CodeState code;
  std::string read_only;
  std::string data;
  std::string bss;
  Section current = Section::kText;
};

std::string& section_text(Output& output, const Statement& statement) {
  switch (output.current) {
    case Section::kReadOnly:
      return output.read_only;
    case Section::kData:
      return output.data;
    case Section::kBss:
      return output.bss;
    case Section::kText:
    case Section::kDiscarded:
      break;
  }
  throw TranslationError(statement.line, "no data section for '" + statement.name + "'");
}

void append(Output& output, const Statement& statement, const std::string& line) {
  if (output.current == Section::kText) {
    output.code.lines.push_back(line);
  } else if (output.current != Section::kDiscarded) {
    section_text(output, statement) += line + "\n";
  }
}

std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  std::istringstream stream(text);
  while (std::getline(stream, item, ',')) {
    const auto first = item.find_first_not_of(" \t");
    const auto last = item.find_last_not_of(" \t");
    if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
  }
  return items;
}

Section section_named(const std::string& arguments, int line) {
  const std::string name = arguments.substr(0, arguments.find(','));
  auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  if (starts(".text")) return Section::kText;
  if (starts(".rodata")) return Section::kReadOnly;
  if (starts(".data")) return Section::kData;
  if (starts(".bss")) return Section::kBss;
  if (starts(".note.GNU-stack") || starts("\".note.GNU-stack\"")) return Section::kDiscarded;
  throw TranslationError(line, "section " + name + " has no place in a .COM program");
}

// The bytes of a GNU assembler string, escapes decoded.
std::vector<unsigned> string_bytes(const std::string& quoted, int line) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
    throw TranslationError(line, "bad string " + quoted);
  std::vector<unsigned> bytes;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    const char c = quoted[i];
    if (c != '\\') {
      bytes.push_back(static_cast<unsigned char>(c));
      continue;
    }
    const char next = quoted[++i];
    if (next >= '0' && next <= '7') {
      unsigned value = 0;
      for (int digits = 0; digits < 3 && quoted[i] >= '0' && quoted[i] <= '7'; ++digits, ++i)
        value = value * 8 + static_cast<unsigned>(quoted[i] - '0');
      --i;
      bytes.push_back(value & 0xFF);
    } else {
      switch (next) {
        case 'n':
          bytes.push_back('\n');
          break;
        case 't':
          bytes.push_back('\t');
          break;
        case 'r':
          bytes.push_back('\r');
          break;
        case 'b':
          bytes.push_back('\b');
          break;
        case 'f':
          bytes.push_back('\f');
          break;
        case '"':
          bytes.push_back('"');
          break;
        case '\\':
          bytes.push_back('\\');
          break;
        default:
          throw TranslationError(line, std::string("unknown escape \\") + next);
      }
    }
  }
  return bytes;
}

std::string byte_list(const std::vector<unsigned>& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0)
      text += i == 0 ? "\tdb " : "\n\tdb ";
    else
      text += ", ";
    text += std::to_string(bytes[i]);
  }
  return text;
}

void data_items(Output& output, const Statement& statement, const char* nasm, int size) {
  const std::vector<std::string> items = split_list(statement.arguments);
  if (output.current == Section::kBss) {
    // .bss holds zeros, which LLVM may still write as data.
    for (const std::string& item : items)
      if (item != "0") throw TranslationError(statement.line, statement.name + " in .bss");
    append(output, statement, "\tresb " + std::to_string(size * items.size()));
    return;
  }
  std::string line = std::string("\t") + nasm + " ";
  bool first = true;
  for (const std::string& item : items) {
    line += (first ? "" : ", ") + nasm_expression(item, statement.line);
    first = false;
  }
  append(output, statement, line);
}

void directive(Output& output, const Statement& statement) {
  const std::string& name = statement.name;
  const std::string& arguments = statement.arguments;
  if (name == ".text") {
    output.current = Section::kText;
  } else if (name == ".data") {
    output.current = Section::kData;
  } else if (name == ".bss") {
    output.current = Section::kBss;
  } else if (name == ".section") {
    output.current = section_named(arguments, statement.line);
  } else if (name == ".globl" || name == ".weak" || name == ".type" || name == ".size" ||
             name == ".file" || name == ".ident" || name == ".local" || name == ".addrsig" ||
             name == ".addrsig_sym") {
    // One NASM source holds the whole program: every symbol is visible.
  } else if (name == ".p2align") {
    const unsigned alignment = 1u << std::stoi(split_list(arguments).at(0));
    // The 8088 fetches bytes, so code is not aligned; data is, for the 8086.
    if (output.current == Section::kBss) {
      append(output, statement, "\talignb " + std::to_string(alignment));
    } else if (output.current != Section::kText) {
      append(output, statement, "\talign " + std::to_string(alignment) + ", db 0");
    }
  } else if (name == ".byte") {
    data_items(output, statement, "db", 1);
  } else if (name == ".short") {
    data_items(output, statement, "dw", 2);
  } else if (name == ".long") {
    data_items(output, statement, "dd", 4);
  } else if (name == ".quad") {
    data_items(output, statement, "dq", 8);
  } else if (name == ".zero") {
    // .zero count[, fill]
    const std::vector<std::string> parts = split_list(arguments);
    const std::string count = nasm_expression(parts.at(0), statement.line);
    const std::string fill = parts.size() > 1 ? nasm_expression(parts[1], statement.line) : "0";
    if (output.current == Section::kBss && fill != "0")
      throw TranslationError(statement.line, "filled .zero in .bss");
    append(
        output, statement,
        output.current == Section::kBss ? "\tresb " + count : "\ttimes " + count + " db " + fill);
  } else if (name == ".ascii" || name == ".asciz") {
    if (output.current == Section::kBss) throw TranslationError(statement.line, name + " in .bss");
    std::vector<unsigned> bytes = string_bytes(arguments, statement.line);
    if (name == ".asciz") bytes.push_back(0);
    append(output, statement, byte_list(bytes));
  } else if (name == ".comm" || name == ".lcomm") {
    const std::vector<std::string> parts = split_list(arguments);
    const std::string alignment = parts.size() > 2 ? parts[2] : "1";
    output.bss += "\talignb " + alignment + "\n" + nasm_name(parts.at(0)) + ":\tresb " +
                  nasm_expression(parts.at(1), statement.line) + "\n";
  } else if (name == ".set") {
    const std::vector<std::string> parts = split_list(arguments);
    output.read_only +=
        nasm_name(parts.at(0)) + " equ " + nasm_expression(parts.at(1), statement.line) + "\n";
  } else {
    throw TranslationError(statement.line, "unknown directive " + name);
  }
}

// r11 can take BP in a function that names r11 and never SP: no stack
// operand, push, pop or SP value needs BP as SP's copy there.
bool takes_r11_in_bp(const std::vector<Statement>& function) {
  bool names_r11 = false;
  for (const Statement& statement : function) {
    if (statement.kind != StatementKind::kInstruction) continue;
    if (statement.name == "push" || statement.name == "pop") return false;
    for (const Operand& operand : statement.operands) {
      if (operand.reg == kStackPointer) return false;
      if (operand.reg == 11) names_r11 = true;
    }
  }
  return names_r11;
}

// The statements from the function entry at `entry` to the next one.
std::vector<Statement> function_at(const std::vector<Statement>& statements, std::size_t entry) {
  std::size_t end = entry + 1;
  while (end < statements.size() && !is_function_entry(statements[end])) ++end;
  return {statements.begin() + static_cast<long>(entry),
          statements.begin() + static_cast<long>(end)};
}

}  // namespace

std::string translate(std::istream& input, const std::optional<std::vector<std::string>>& roots) {
  std::vector<Statement> statements = as_core_forms(read_source(input));
  check_helper_calls(statements);
  if (roots) statements = without_unused_functions(statements, *roots);
  const std::vector<unsigned> live = live_flags_after(statements);
  const DemandedBits demanded = demanded_bits(statements, live);
  Output output;
  // A function is translated again from its entry where it cannot keep to
  // what its translation took: with the memory words where its registers
  // cannot all stay in their slots (an instruction would need BP for two
  // things), without the labels where BP was taken to hold SP and a way in
  // left it otherwise.
  Output at_entry;
  std::size_t entry = statements.size();
  bool slots_refused = false;
  bool bp_refused = false;
  std::map<std::string, int> bp_assumed;
  StackFrame frame;
  for (std::size_t i = 0;; ++i) {
    const bool at_end = i == statements.size();
    const bool function_entry = !at_end && output.current == Section::kText &&
                                statements[i].kind == StatementKind::kLabel &&
                                is_function_entry(statements[i]);
    if ((at_end || (function_entry && i != entry)) && !output.code.bp_violations.empty()) {
      for (const std::string& label : output.code.bp_violations) bp_assumed.erase(label);
      output = at_entry;
      i = entry - 1;
      continue;
    }
    if (at_end) break;
    const Statement& statement = statements[i];
    try {
      switch (statement.kind) {
        case StatementKind::kLabel:
          if (function_entry) {
            const bool again = i == entry;
            entry = i;
            at_entry = output;
            const std::vector<Statement> function = function_at(statements, i);
            RegisterMap& registers = output.code.registers;
            registers = choose_registers(function);
            if (!again) slots_refused = false;
            if (!again) bp_refused = false;
            registers.r11_in_bp = !bp_refused && takes_r11_in_bp(function);
            const std::vector<unsigned> function_live(
                live.begin() + static_cast<long>(i),
                live.begin() + static_cast<long>(i + function.size()));
            frame = stack_frame(function,
                                slots_refused ? std::vector<int>{} : registers_in_memory(registers),
                                function_live);
            registers.slot = frame.slot;
            if (!again) bp_assumed = frame.jump_targets;
            output.code.bp_assumed = bp_assumed;
            output.code.bp_violations.clear();
            output.code.falls_through = false;
          }
          if (output.current == Section::kText) enter_block(output.code, statement.name);
          append(output, statement, statement.name + ":");
          break;
        case StatementKind::kDirective:
          directive(output, statement);
          break;
        case StatementKind::kInstruction:
          if (output.current != Section::kText)
            throw TranslationError(statement.line, "instruction outside the code");
          output.code.status_demand = demanded.status[i];
          output.code.result_demand = demanded.result[i];
          output.code.live_after = demanded.live_after[i];
          output.code.stack_depth = i - entry < frame.depth.size() ? frame.depth[i - entry] : -1;
          output.code.saves_slot =
              i - entry < frame.save_or_restore.size() && frame.save_or_restore[i - entry];
          output.code.slots_gathered = !frame.slots_made.empty();
          if (output.code.slots_gathered &&
              translate_slot_step(statement, frame.slots_made[i - entry],
                                  frame.slots_dropped[i - entry], i > 0 ? live[i - 1] : 0, live[i],
                                  output.code))
            break;
          if (i + 1 < statements.size() &&
              translate_stack_address(statement, statements[i + 1], live[i + 1], output.code)) {
            ++i;
            break;
          }
          translate_instruction(statement, live[i], output.code);
          break;
      }
    } catch (const TranslationError&) {
      // r11 gives BP back first, then the registers their slots.
      const bool had_slots = std::any_of(frame.slot.begin(), frame.slot.end(),
                                         [](int slot) { return slot != kNoSlot; });
      if (entry == statements.size()) throw;
      if (output.code.registers.r11_in_bp) {
        bp_refused = true;
      } else if (had_slots && !slots_refused) {
        slots_refused = true;
      } else {
        throw;
      }
      output = at_entry;
      i = entry - 1;
    }
  }
  std::string text = "%define MSP430_CALLS_LISTED\n";
  for (const std::string& name : external_calls(statements))
    text += "%define MSP430_CALLS_" + name + "\n";
  text += "section .text\n";
  for (const std::string& line : output.code.lines) text += line + "\n";
  text += status_reader_definitions(output.code.status_readers);
  text += "section .rodata\n" + output.read_only;
  text += "section .data\n" + output.data;
  text += "section .bss\n" + memory_register_definitions() + output.bss;
  return text;
}

}  // namespace msp430_to_8086
