// A service that reports its caller passes its own return address to the
// report: inlined into the program's code, it would name the call of the
// function around it instead. Every function of the DOS build's linked
// module that reads its return address must therefore be kept a call, and
// the module beside the built QUORVANE.COM shows whether each one is.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pcsim/engine.h"

namespace {

struct Function {
  std::string name;
  std::string attribute_group;  // "#N" of its definition
};

std::string readable(const std::string& mangled) {
  int status = 0;
  char* const demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0) return mangled;
  std::string name = demangled;
  std::free(demangled);
  return name;
}

// The text between `from` and the first `until` after it; empty without both.
std::string between(const std::string& line, const std::string& from, const std::string& until) {
  const std::size_t start = line.find(from);
  if (start == std::string::npos) return "";
  const std::size_t end = line.find(until, start + from.size());
  if (end == std::string::npos) return "";
  return line.substr(start + from.size(), end - start - from.size());
}

struct Module {
  std::vector<Function> reading_return_address;
  std::map<std::string, std::string> attribute_groups;  // "#N" -> its attributes
};

// LLVM's textual form: a definition opens with a line "define ... @name(...)
// ... #N ... {" and ends with a line "}"; an attribute group is one line
// "attributes #N = { ... }".
Module read_module(const std::string& path) {
  Module module;
  std::ifstream file(path);
  std::string line;
  Function current;
  bool reads = false;
  while (std::getline(file, line)) {
    if (line.rfind("define ", 0) == 0) {
      const std::size_t group = line.rfind(" #");
      current = {between(line, "@", "("),
                 group == std::string::npos ? "" : between(line.substr(group), " ", " ")};
      reads = false;
    } else if (line == "}") {
      if (reads) module.reading_return_address.push_back(current);
    } else if (line.find("@llvm.returnaddress(") != std::string::npos) {
      reads = true;
    } else if (line.rfind("attributes #", 0) == 0) {
      module.attribute_groups["#" + between(line, "attributes #", " ")] = between(line, "{", "}");
    }
  }
  return module;
}

bool is_never_inlined(const std::string& attributes) {
  return (" " + attributes + " ").find(" noinline ") != std::string::npos;
}

std::string linked_module_path() {
  const std::string com = pcsim::built_com_path();
  return com.substr(0, com.find_last_of('/') + 1) + "module.ll";
}

TEST(ReportedCaller, EveryFunctionThatReadsItsReturnAddressIsKeptACall) {
  const Module module = read_module(linked_module_path());
  ASSERT_FALSE(module.reading_return_address.empty())
      << "no function of " << linked_module_path() << " reads its return address";
  for (const Function& function : module.reading_return_address) {
    const auto group = module.attribute_groups.find(function.attribute_group);
    ASSERT_NE(group, module.attribute_groups.end())
        << readable(function.name) << ": no attribute group " << function.attribute_group;
    EXPECT_TRUE(is_never_inlined(group->second))
        << readable(function.name) << " reads its return address but may be inlined";
  }
}

}  // namespace
