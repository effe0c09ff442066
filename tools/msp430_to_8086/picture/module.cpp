#include "picture/module.h"

#include <algorithm>

#include "write/nasm_names.h"

namespace msp430_to_8086 {

namespace {

// The text of a directive's arguments up to its first comma.
std::string first_argument(const std::string& arguments) {
  std::string name = arguments.substr(0, arguments.find(','));
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; }),
             name.end());
  return name;
}

Symbol& symbol_named(Module& module, const std::string& name) {
  Symbol& symbol = module.symbols[name];
  if (symbol.name.empty()) {
    symbol.name = name;
    symbol.nasm = nasm_name(name);
  }
  return symbol;
}

void define(Module& module, const std::string& name, SymbolKind kind, std::size_t statement,
            std::size_t function) {
  Symbol& symbol = symbol_named(module, name);
  symbol.kind = kind;
  symbol.definition = statement;
  symbol.function = function;
}

void refer(Module& module, const std::string& expression, std::size_t statement,
           ReferenceKind kind) {
  for (const std::string& name : symbols_in(expression))
    symbol_named(module, name).references.push_back({statement, kind});
}

// The functions of the code: each from its entry label to the next entry
// or section switch.
void find_functions(Module& module) {
  const std::vector<Statement>& statements = module.statements;
  module.function_of.assign(statements.size(), kNone);
  std::size_t current = kNone;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const Statement& statement = statements[i];
    const bool text = module.sections[i] == Section::kText;
    if (section_switch(statement) || (text && is_function_entry(statement))) {
      if (current != kNone) module.functions[current].end = i;
      current = kNone;
    }
    if (text && is_function_entry(statement)) {
      current = module.functions.size();
      module.functions.push_back({statement.name, i, statements.size(), {}, {}, false});
    }
    module.function_of[i] = current;
    if (statement.kind == StatementKind::kInstruction && current == kNone)
      throw TranslationError(statement.line, text ? "instruction outside any function"
                                                  : "instruction outside the code");
  }
}

void define_symbols(Module& module) {
  for (std::size_t i = 0; i < module.statements.size(); ++i) {
    const Statement& statement = module.statements[i];
    const std::size_t function = module.function_of[i];
    if (statement.kind == StatementKind::kLabel) {
      const bool code = module.sections[i] == Section::kText;
      const SymbolKind kind = !code                          ? SymbolKind::kData
                              : is_function_entry(statement) ? SymbolKind::kFunction
                                                             : SymbolKind::kCodeLabel;
      define(module, statement.name, kind, i, function);
    } else if (statement.kind == StatementKind::kDirective) {
      if (statement.name == ".comm" || statement.name == ".lcomm")
        define(module, first_argument(statement.arguments), SymbolKind::kData, i, kNone);
      if (statement.name == ".set")
        define(module, first_argument(statement.arguments), SymbolKind::kAlias, i, kNone);
    }
  }
}

void record_references(Module& module) {
  for (std::size_t i = 0; i < module.statements.size(); ++i) {
    const Statement& statement = module.statements[i];
    if (statement.kind == StatementKind::kInstruction) {
      for (const Operand& operand : statement.operands) {
        const bool direct = operand.mode == Mode::kImmediate && is_symbol(operand.expression);
        ReferenceKind kind = ReferenceKind::kAddress;
        if (operand.mode == Mode::kLabel) kind = ReferenceKind::kJump;
        if (direct && statement.name == "call") kind = ReferenceKind::kCall;
        if (direct && statement.name == "br") kind = ReferenceKind::kBranch;
        refer(module, operand.expression, i, kind);
      }
      continue;
    }
    if (statement.kind != StatementKind::kDirective) continue;
    const std::string& name = statement.name;
    if (name == ".byte" || name == ".short" || name == ".long" || name == ".quad") {
      refer(module, statement.arguments, i, ReferenceKind::kDataWord);
    } else if (name == ".set") {
      const std::string& arguments = statement.arguments;
      const std::size_t comma = arguments.find(',');
      if (comma != std::string::npos)
        refer(module, arguments.substr(comma + 1), i, ReferenceKind::kAlias);
    } else if (name == ".globl" || name == ".weak") {
      refer(module, first_argument(statement.arguments), i, ReferenceKind::kVisibility);
    }
  }
}

// The last instruction of the block, or nullptr.
const Statement* last_instruction(const Module& module, const Block& block) {
  for (std::size_t i = block.end; i-- > block.begin;)
    if (module.statements[i].kind == StatementKind::kInstruction) return &module.statements[i];
  return nullptr;
}

void split_blocks(const Module& module, Function& function) {
  const std::vector<Statement>& statements = module.statements;
  std::size_t begin = function.begin;
  auto close = [&](std::size_t end) {
    if (end > begin) {
      Block block{begin, end, {}, {}, false, false, {}};
      if (statements[begin].kind == StatementKind::kLabel) block.label = statements[begin].name;
      function.blocks.push_back(block);
    }
    begin = end;
  };
  for (std::size_t i = function.begin; i < function.end; ++i) {
    const Statement& statement = statements[i];
    if (statement.kind == StatementKind::kLabel && i > begin) close(i);
    if (ends_block(statement)) close(i + 1);
  }
  close(function.end);
  function.block_of.assign(function.end - function.begin, kNone);
  for (std::size_t b = 0; b < function.blocks.size(); ++b)
    for (std::size_t i = function.blocks[b].begin; i < function.blocks[b].end; ++i)
      function.block_of[i - function.begin] = b;
}

void connect_blocks(const Module& module, Function& function, std::size_t index) {
  std::map<std::string, std::size_t> block_at;
  std::vector<std::size_t> taken;
  for (std::size_t b = 0; b < function.blocks.size(); ++b) {
    const std::string& label = function.blocks[b].label;
    if (label.empty()) continue;
    block_at[label] = b;
    const Symbol* symbol = find_symbol(module, label);
    if (b > 0 && symbol != nullptr && address_taken(*symbol)) taken.push_back(b);
  }
  for (std::size_t b = 0; b < function.blocks.size(); ++b) {
    Block& block = function.blocks[b];
    block.entered_from_outside = b == 0 || std::find(taken.begin(), taken.end(), b) != taken.end();
    auto go_to = [&](const std::string& label) {
      const auto target = block_at.find(label);
      const Symbol* symbol = find_symbol(module, label);
      if (target == block_at.end() || symbol == nullptr || symbol->function != index) {
        block.leaves = true;
      } else {
        block.successors.push_back(target->second);
      }
    };
    auto fall_through = [&]() {
      if (b + 1 < function.blocks.size()) {
        block.successors.push_back(b + 1);
      } else {
        block.leaves = true;
      }
    };
    const Statement* last = last_instruction(module, block);
    if (last == nullptr || !ends_block(*last)) {
      fall_through();
    } else if (is_jump(*last)) {
      go_to(last->operands[0].expression);
      if (last->name != "jmp") fall_through();
    } else if (last->name == "ret") {
      block.leaves = true;
    } else if (last->operands[0].mode == Mode::kImmediate) {
      go_to(last->operands[0].expression);
    } else {
      // An indirect branch: a jump table's or a computed goto's, which go
      // to labels whose addresses the function takes, or anywhere else.
      block.successors = taken;
      block.leaves = true;
    }
  }
  for (std::size_t b = 0; b < function.blocks.size(); ++b) {
    std::vector<std::size_t>& successors = function.blocks[b].successors;
    std::sort(successors.begin(), successors.end());
    successors.erase(std::unique(successors.begin(), successors.end()), successors.end());
    for (std::size_t successor : successors) function.blocks[successor].predecessors.push_back(b);
  }
}

}  // namespace

Module build_module(std::vector<Statement> statements) {
  Module module;
  module.statements = std::move(statements);
  module.sections = sections_of(module.statements);
  find_functions(module);
  define_symbols(module);
  record_references(module);
  for (std::size_t f = 0; f < module.functions.size(); ++f) {
    Function& function = module.functions[f];
    split_blocks(module, function);
    connect_blocks(module, function, f);
    const Symbol& symbol = module.symbols.at(function.name);
    // Never called here, it is an entry point of the module.
    function.escapes =
        std::none_of(
            symbol.references.begin(), symbol.references.end(),
            [](const Reference& reference) { return reference.kind == ReferenceKind::kCall; }) ||
        std::any_of(
            symbol.references.begin(), symbol.references.end(),
            [](const Reference& reference) { return reference.kind != ReferenceKind::kCall; });
  }
  return module;
}

void mark_entry_points(Module& module, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const Symbol* symbol = find_symbol(module, name);
    if (symbol != nullptr && symbol->kind == SymbolKind::kFunction)
      module.functions[module.function_of[symbol->definition]].escapes = true;
  }
}

const Symbol* find_symbol(const Module& module, const std::string& name) {
  const auto found = module.symbols.find(name);
  return found == module.symbols.end() ? nullptr : &found->second;
}

const Function* function_named(const Module& module, const std::string& name) {
  const Symbol* symbol = find_symbol(module, name);
  if (symbol == nullptr || symbol->kind != SymbolKind::kFunction) return nullptr;
  return &module.functions[module.function_of[symbol->definition]];
}

bool address_taken(const Symbol& symbol) {
  return std::any_of(
      symbol.references.begin(), symbol.references.end(), [](const Reference& reference) {
        return reference.kind != ReferenceKind::kJump && reference.kind != ReferenceKind::kBranch;
      });
}

}  // namespace msp430_to_8086
