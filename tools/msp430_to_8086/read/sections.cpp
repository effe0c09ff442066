#include "read/sections.h"

namespace msp430_to_8086 {

namespace {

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

}  // namespace

std::optional<Section> section_switch(const Statement& statement) {
  if (statement.kind != StatementKind::kDirective) return std::nullopt;
  if (statement.name == ".text") return Section::kText;
  if (statement.name == ".data") return Section::kData;
  if (statement.name == ".bss") return Section::kBss;
  if (statement.name == ".section") return section_named(statement.arguments, statement.line);
  return std::nullopt;
}

std::vector<Section> sections_of(const std::vector<Statement>& statements) {
  std::vector<Section> sections;
  Section current = Section::kText;
  for (const Statement& statement : statements) {
    if (const std::optional<Section> next = section_switch(statement)) current = *next;
    sections.push_back(current);
  }
  return sections;
}

}  // namespace msp430_to_8086
