// refusal_cause: refusals that differ only in their line, labels,
// registers r4-r15 and numbers count as one cause; the stack pointer, the
// status word, the forms' names and words such as 64-bit stay.
#include <gtest/gtest.h>

#include "differential.h"

namespace {

struct Case {
  const char* refusal;
  const char* cause;
};

TEST(RefusalCause, LeavesOutTheParticularsOfOneModule) {
  const Case cases[] = {
      {"line 173: the flags are read after label L@BB1_8 but set before it",
       "the flags are read after label L but set before it"},
      {"line 9: the flags are read after label .LBB12_3 but set before it",
       "the flags are read after label L but set before it"},
      {"line 1023: mov.b: byte operand r2", "mov.b: byte operand r2"},
      {"line 40: bis: no form with the status word r2 as its source",
       "bis: no form with the status word r2 as its source"},
      {"line 5: mov r12, -4(r1): no form", "mov rN, N(r1): no form"},
      {"line 6: call #__mspabi_mpyll: 64-bit multiply", "call #__mspabi_mpyll: 64-bit multiply"},
      {"line 7: add #-32768, r4 then r15 and r3", "add N, rN then rN and r3"},
  };
  for (const Case& one : cases) EXPECT_EQ(programs::refusal_cause(one.refusal), one.cause);
}

}  // namespace
