#include "analyses/helper_calls.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "analyses/reachability.h"
#include "table/helpers.h"

namespace msp430_to_8086 {

namespace {

std::string demangled(const std::string& name) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

bool is_helper_name(const std::string& name) {
  return name.rfind("__", 0) == 0;
}

}  // namespace

void check_helper_calls(const Module& module) {
  for (const OutsideCall& call : outside_calls(module)) {
    if (!is_helper_name(call.target) || provided_helper(call.target) != nullptr) continue;
    const Helper* unprovided = unprovided_helper(call.target);
    const std::string what =
        unprovided != nullptr ? std::string(" (") + unprovided->what + ")" : "";
    throw TranslationError(call.statement->line,
                           demangled(call.function) + " calls " + call.target + what +
                               ", a helper that the DOS build does not provide");
  }
}

}  // namespace msp430_to_8086
