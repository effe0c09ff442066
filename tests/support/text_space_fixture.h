// A fixture whose tests have a text space of their own, which every test
// must give back whole: a text that a test leaves taken is a leak.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/text_space.h"

namespace testing_support {

template <std::uint16_t kBytes>
class TextSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime::text_space_start(region_, sizeof region_));
    all_free_ = runtime::text_space_free();
  }
  void TearDown() override { EXPECT_EQ(runtime::text_space_free(), all_free_); }

  std::uint8_t region_[kBytes];
  std::uint16_t all_free_ = 0;
};

}  // namespace testing_support
