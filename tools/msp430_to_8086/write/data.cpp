#include "write/data.h"

#include <sstream>

#include "write/nasm_names.h"

namespace msp430_to_8086 {

namespace {

struct Sink {
  Section section;
  std::vector<std::string>& code;
  DataSections& data;
};

std::string& section_text(Sink& output, const Statement& statement) {
  switch (output.section) {
    case Section::kReadOnly:
      return output.data.read_only;
    case Section::kData:
      return output.data.data;
    case Section::kBss:
      return output.data.bss;
    case Section::kText:
    case Section::kDiscarded:
      break;
  }
  throw TranslationError(statement.line, "no data section for '" + statement.name + "'");
}

void append(Sink& output, const Statement& statement, const std::string& line) {
  if (output.section == Section::kText) {
    output.code.push_back(line);
  } else if (output.section != Section::kDiscarded) {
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

void data_items(Sink& output, const Statement& statement, const char* nasm, int size) {
  const std::vector<std::string> items = split_list(statement.arguments);
  if (output.section == Section::kBss) {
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

void directive(Sink& output, const Statement& statement) {
  const std::string& name = statement.name;
  const std::string& arguments = statement.arguments;
  if (section_switch(statement)) {
    // The section each statement stands in is known already.
  } else if (name == ".globl" || name == ".weak" || name == ".type" || name == ".size" ||
             name == ".file" || name == ".ident" || name == ".local" || name == ".addrsig" ||
             name == ".addrsig_sym") {
    // One NASM source holds the whole program: every symbol is visible.
  } else if (name == ".p2align") {
    const unsigned alignment = 1u << std::stoi(split_list(arguments).at(0));
    // The 8088 fetches bytes, so code is not aligned; data is, for the 8086.
    if (output.section == Section::kBss) {
      append(output, statement, "\talignb " + std::to_string(alignment));
    } else if (output.section != Section::kText) {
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
    if (output.section == Section::kBss && fill != "0")
      throw TranslationError(statement.line, "filled .zero in .bss");
    append(
        output, statement,
        output.section == Section::kBss ? "\tresb " + count : "\ttimes " + count + " db " + fill);
  } else if (name == ".ascii" || name == ".asciz") {
    if (output.section == Section::kBss) throw TranslationError(statement.line, name + " in .bss");
    std::vector<unsigned> bytes = string_bytes(arguments, statement.line);
    if (name == ".asciz") bytes.push_back(0);
    append(output, statement, byte_list(bytes));
  } else if (name == ".comm" || name == ".lcomm") {
    const std::vector<std::string> parts = split_list(arguments);
    const std::string alignment = parts.size() > 2 ? parts[2] : "1";
    output.data.bss += "\talignb " + alignment + "\n" + nasm_name(parts.at(0)) + ":\tresb " +
                       nasm_expression(parts.at(1), statement.line) + "\n";
  } else if (name == ".set") {
    const std::vector<std::string> parts = split_list(arguments);
    output.data.read_only +=
        nasm_name(parts.at(0)) + " equ " + nasm_expression(parts.at(1), statement.line) + "\n";
  } else {
    throw TranslationError(statement.line, "unknown directive " + name);
  }
}

}  // namespace

void write_data_statement(const Statement& statement, Section section,
                          std::vector<std::string>& code, DataSections& data) {
  Sink output{section, code, data};
  if (statement.kind == StatementKind::kLabel) {
    append(output, statement, nasm_name(statement.name) + ":");
  } else {
    directive(output, statement);
  }
}

}  // namespace msp430_to_8086
