// function_without_end on llc's assembly as llc writes it: a function that
// returns, branches or jumps last has an end, one whose last block only
// calls, or is empty, has none; the first such function is named.
#include "module_ends.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string function(const std::string& name, const std::string& body, int number) {
  const std::string end = ".Lfunc_end" + std::to_string(number);
  return "\t.p2align\t1\t; -- Begin function " + name + "\n\t.type\t" + name + ",@function\n" +
         name + ":\t; @" + name + "\n; %bb.0:\n" + body + end + ":\n\t.size\t" + name + ", " + end +
         "-" + name + "\n";
}

struct Case {
  const char* what;
  std::string assembly;
  const char* without_end;
};

TEST(FunctionWithoutEnd, NamesTheFirstFunctionThatRunsOffItsEnd) {
  const std::string returns = function("returns", "\tmov\t#1, r12\n\tret\n", 0);
  const std::string jumps = function("jumps", ".LBB1_1:\n\tinc\tr12\n\tjmp\t.LBB1_1\n", 1);
  const std::string branches = function("branches", "\tbr\t.Ltable(r12)\n", 2);
  const std::string calls = function("calls", "\tcall\t#csmith_main\n", 3);
  const std::string empty = function("empty", "", 4);
  const Case cases[] = {
      {"a return, a jump and a branch last", returns + jumps + branches, ""},
      {"a call last", returns + calls, "calls"},
      {"no instruction at all", empty + returns, "empty"},
      {"two without an end", calls + empty, "calls"},
      {"a return in a comment only", function("commented", "\tcall\t#f\t; then ret\n", 5),
       "commented"},
  };
  for (const Case& one : cases)
    EXPECT_EQ(programs::function_without_end(one.assembly), one.without_end) << one.what;
}

}  // namespace
