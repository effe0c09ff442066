#include "analyses/reachability.h"

#include <algorithm>
#include <set>

#include "table/helpers.h"

namespace msp430_to_8086 {

std::vector<OutsideCall> outside_calls(const Module& module) {
  std::vector<OutsideCall> calls;
  for (const auto& [name, symbol] : module.symbols) {
    if (symbol.kind != SymbolKind::kExternal) continue;
    for (const Reference& reference : symbol.references) {
      if (reference.kind != ReferenceKind::kCall && reference.kind != ReferenceKind::kBranch)
        continue;
      const std::size_t function = module.function_of[reference.statement];
      calls.push_back({&module.statements[reference.statement], name,
                       function == kNone ? "" : module.functions[function].name});
    }
  }
  std::sort(calls.begin(), calls.end(),
            [](const OutsideCall& a, const OutsideCall& b) { return a.statement < b.statement; });
  return calls;
}

std::vector<std::string> external_calls(const Module& module) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const OutsideCall& call : outside_calls(module))
    if (seen.insert(call.target).second) names.push_back(call.target);
  return names;
}

// C++ names are mangled (_Z...) and LLVM's copies of a function carry a
// suffix after a dot; any other name is a C one.
std::vector<std::string> c_linkage_functions(const Module& module) {
  std::vector<std::string> names;
  for (const Function& function : module.functions)
    if (function.name.rfind("_Z", 0) != 0 && function.name.find('.') == std::string::npos)
      names.push_back(function.name);
  std::sort(names.begin(), names.end());
  return names;
}

Module without_unreached_functions(const Module& module, const std::vector<std::string>& roots) {
  std::vector<bool> reached(module.functions.size(), false);
  std::vector<std::size_t> pending;
  // A symbol keeps the function it lies in: a function's entry, or a label
  // inside it (a jump table's target).
  auto reach = [&](const std::string& name) {
    const Symbol* symbol = find_symbol(module, name);
    if (symbol == nullptr || symbol->definition == kNone) return;
    const std::size_t function = module.function_of[symbol->definition];
    if (function == kNone || reached[function]) return;
    reached[function] = true;
    pending.push_back(function);
  };
  for (const std::string& root : roots)
    if (provided_helper(root) == nullptr) reach(root);
  // What the data outside the functions names, and what each reached
  // function names.
  std::vector<std::vector<std::string>> named(module.functions.size() + 1);
  for (const auto& [name, symbol] : module.symbols) {
    for (const Reference& reference : symbol.references) {
      const std::size_t function = module.function_of[reference.statement];
      named[function == kNone ? module.functions.size() : function].push_back(name);
    }
  }
  for (const std::string& name : named.back()) reach(name);
  while (!pending.empty()) {
    const std::size_t function = pending.back();
    pending.pop_back();
    for (const std::string& name : named[function]) reach(name);
  }
  std::vector<Statement> kept;
  for (std::size_t i = 0; i < module.statements.size(); ++i) {
    const std::size_t function = module.function_of[i];
    if (function == kNone || reached[function]) kept.push_back(module.statements[i]);
  }
  return build_module(std::move(kept));
}

}  // namespace msp430_to_8086
