// The translator's table of run-time helpers (helpers.h) against the DOS
// layer as the samples' binary holds it: arithmetic.asm whole and
// float_helpers.cpp's routines along the route. Every helper the table
// says is provided is a label there, and every helper-named label there is
// in the table, so the two cannot drift apart.
#include "table/helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "nasm_map.h"

namespace {

using msp430_to_8086::Helper;
using msp430_to_8086::kProvidedHelpers;
using msp430_to_8086::kUnprovidedHelpers;

TEST(HelperTable, EveryProvidedHelperIsInTheDosLayer) {
  const route::SymbolTable symbols = route::read_nasm_map(SAMPLES_MAP);
  for (const Helper& helper : kProvidedHelpers)
    EXPECT_EQ(symbols.count(helper.name), 1u) << helper.name << " (" << helper.what << ")";
}

// Labels within a routine are named after it with a dot; the translated
// code's own names never start with two underscores.
TEST(HelperTable, EveryHelperInTheDosLayerIsListedAsProvided) {
  for (const auto& [name, address] : route::read_nasm_map(SAMPLES_MAP)) {
    if (name.compare(0, 2, "__") != 0 || name.find('.') != std::string::npos) continue;
    EXPECT_NE(msp430_to_8086::provided_helper(name), nullptr)
        << name << " at " << address << " is not in kProvidedHelpers";
  }
}

// Each name is found in its own table, at its own row, and not in the other.
TEST(HelperTable, EachNameIsInOneTableOnce) {
  for (const Helper& helper : kProvidedHelpers) {
    EXPECT_EQ(msp430_to_8086::provided_helper(helper.name), &helper) << helper.name;
    EXPECT_EQ(msp430_to_8086::unprovided_helper(helper.name), nullptr) << helper.name;
  }
  for (const Helper& helper : kUnprovidedHelpers) {
    EXPECT_EQ(msp430_to_8086::unprovided_helper(helper.name), &helper) << helper.name;
    EXPECT_EQ(msp430_to_8086::provided_helper(helper.name), nullptr) << helper.name;
  }
}

}  // namespace
