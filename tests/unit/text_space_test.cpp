#include "runtime/text_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

using runtime::text_space_bytes;
using runtime::text_space_free;
using runtime::text_space_release;
using runtime::text_space_start;
using runtime::text_space_take;

constexpr std::uint16_t kRegionSize = 4096;

class TextSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(text_space_start(region_, kRegionSize));
    all_free_ = text_space_free();
  }

  // Takes blocks of `size` until the space refuses one.
  std::vector<std::uint16_t> take_all(std::uint16_t size) {
    std::vector<std::uint16_t> blocks;
    for (std::uint16_t block = text_space_take(size); block != 0; block = text_space_take(size)) {
      blocks.push_back(block);
    }
    return blocks;
  }

  std::uint8_t region_[kRegionSize];
  std::uint16_t all_free_ = 0;
};

TEST(TextSpaceStart, RefusesRegionsTooSmallToUse) {
  std::uint8_t region[256];
  EXPECT_FALSE(text_space_start(nullptr, 4096));
  EXPECT_FALSE(text_space_start(region, 0));
  EXPECT_FALSE(text_space_start(region, 255));
  EXPECT_EQ(text_space_take(1), 0u) << "a refused region must not be used";
  EXPECT_TRUE(text_space_start(region, 256));
  EXPECT_NE(text_space_take(1), 0u);
}

TEST(TextSpaceStart, StartingAgainForgetsEveryBlock) {
  std::uint8_t region[1024];
  ASSERT_TRUE(text_space_start(region, sizeof region));
  const std::uint16_t all_free = text_space_free();
  EXPECT_GT(all_free, 1000u);
  EXPECT_LE(all_free, 1024u);
  ASSERT_NE(text_space_take(300), 0u);
  ASSERT_NE(text_space_take(300), 0u);
  ASSERT_TRUE(text_space_start(region, sizeof region));
  EXPECT_EQ(text_space_free(), all_free);
  EXPECT_NE(text_space_take(all_free), 0u);
}

TEST(TextSpaceStart, WorksOnAnOddStartAndSize) {
  std::uint8_t region[1001];
  ASSERT_TRUE(text_space_start(region + 1, 1000 - 1));
  const std::uint16_t a = text_space_take(3);
  const std::uint16_t b = text_space_take(5);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  std::fill_n(text_space_bytes(a), 3, 0xAA);
  std::fill_n(text_space_bytes(b), 5, 0xBB);
  text_space_release(a);
  EXPECT_EQ(text_space_bytes(b)[0], 0xBB);
  EXPECT_EQ(text_space_bytes(b)[4], 0xBB);
}

TEST_F(TextSpaceTest, BlocksLieInsideTheRegionAndApart) {
  const std::uint16_t sizes[] = {1, 2, 3, 7, 100, 255, 256};
  std::vector<std::pair<std::uint16_t, std::uint16_t>> blocks;
  for (std::uint16_t size : sizes) {
    const std::uint16_t block = text_space_take(size);
    ASSERT_NE(block, 0u) << size;
    ASSERT_LE(block + size, kRegionSize) << size;
    EXPECT_EQ(text_space_bytes(block), region_ + block);
    blocks.push_back({block, size});
  }
  std::sort(blocks.begin(), blocks.end());
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_LE(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first);
  }
}

TEST_F(TextSpaceTest, FreeShrinksByAtLeastWhatIsTaken) {
  const std::uint16_t block = text_space_take(100);
  ASSERT_NE(block, 0u);
  EXPECT_LE(text_space_free(), all_free_ - 100);
  text_space_release(block);
  EXPECT_EQ(text_space_free(), all_free_);
}

TEST_F(TextSpaceTest, ReleasingNoBlockChangesNothing) {
  text_space_release(0);
  EXPECT_EQ(text_space_free(), all_free_);
}

TEST_F(TextSpaceTest, RefusesWhatCannotFit) {
  EXPECT_EQ(text_space_take(all_free_ + 1), 0u);
  EXPECT_EQ(text_space_take(65535), 0u);
  EXPECT_EQ(text_space_free(), all_free_);
  EXPECT_NE(text_space_take(all_free_), 0u) << "the whole free space is one block";
  EXPECT_EQ(text_space_free(), 0u);
}

TEST_F(TextSpaceTest, ReleasedBlockIsTakenAgainFirst) {
  const std::uint16_t first = text_space_take(40);
  const std::uint16_t second = text_space_take(40);
  ASSERT_NE(second, 0u);
  text_space_release(first);
  EXPECT_EQ(text_space_take(40), first);
  text_space_release(first);
  EXPECT_EQ(text_space_take(10), first) << "a smaller request splits the first hole";
  const std::uint16_t rest_of_hole = text_space_take(20);
  EXPECT_GT(rest_of_hole, first);
  EXPECT_LT(rest_of_hole, second);
}

// Three neighbours A, B, C, then a blocker D so that the run cannot merge with
// the free rest of the space; releasing A, B and C in any order must leave one
// block that holds all three.
TEST_F(TextSpaceTest, ReleasedNeighboursMergeInAnyOrder) {
  const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& order : orders) {
    ASSERT_TRUE(text_space_start(region_, kRegionSize));
    std::uint16_t blocks[3];
    for (std::uint16_t& block : blocks) block = text_space_take(100);
    ASSERT_NE(text_space_take(100), 0u);
    for (int which : order) text_space_release(blocks[which]);
    EXPECT_EQ(text_space_take(300), blocks[0]) << "order " << order[0] << order[1] << order[2];
  }
}

TEST_F(TextSpaceTest, RecoversFromExhaustion) {
  for (std::uint16_t size : {1, 16, 33, 500}) {
    std::vector<std::uint16_t> blocks = take_all(size);
    ASSERT_FALSE(blocks.empty());
    EXPECT_LT(text_space_free(), size + 4u);
    std::mt19937 shuffle(size);
    std::shuffle(blocks.begin(), blocks.end(), shuffle);
    for (std::uint16_t block : blocks) text_space_release(block);
    EXPECT_EQ(text_space_free(), all_free_) << size;
    const std::uint16_t whole = text_space_take(all_free_);
    EXPECT_NE(whole, 0u) << size;
    text_space_release(whole);
  }
}

TEST_F(TextSpaceTest, AlternateHolesTakeLargerBlocksOnceMerged) {
  std::vector<std::uint16_t> blocks = take_all(20);
  for (std::size_t i = 0; i < blocks.size(); i += 2) text_space_release(blocks[i]);
  EXPECT_EQ(text_space_take(60), 0u) << "no two holes stand together yet";
  text_space_release(blocks[1]);
  EXPECT_EQ(text_space_take(60), blocks[0]);
}

// Checks the space against a model of the live blocks: blocks lie inside the
// region and apart, keep their bytes while others come and go, and a request
// fails only when no gap between live blocks could hold it.
TEST_F(TextSpaceTest, RandomUseAgreesWithModel) {
  // A gap this much larger than the request always holds it: room for the
  // header and the rounding on both sides.
  constexpr unsigned kSlack = 8;
  struct Live {
    std::uint16_t size;
    std::uint8_t fill;
  };
  std::map<std::uint16_t, Live> live;
  std::mt19937 random(20240414);
  std::uint8_t next_fill = 1;

  auto largest_gap = [&] {
    unsigned largest = 0;
    unsigned end_of_last = 0;
    for (const auto& [block, entry] : live) {
      largest = std::max(largest, block - end_of_last);
      end_of_last = block + entry.size;
    }
    return std::max(largest, kRegionSize - end_of_last);
  };
  auto check_and_release = [&](std::map<std::uint16_t, Live>::iterator it) {
    const std::uint8_t* bytes = text_space_bytes(it->first);
    for (std::uint16_t i = 0; i < it->second.size; ++i) {
      ASSERT_EQ(bytes[i], it->second.fill) << "block " << it->first << " byte " << i;
    }
    text_space_release(it->first);
    live.erase(it);
  };

  for (int step = 0; step < 20000; ++step) {
    const bool take = live.empty() || random() % 100 < 55;
    if (take) {
      const std::uint16_t size = 1 + random() % (random() % 8 == 0 ? 1500 : 120);
      const unsigned gap = largest_gap();
      const std::uint16_t block = text_space_take(size);
      if (block == 0) {
        ASSERT_LT(gap, size + kSlack) << "step " << step << ": refused " << size;
        continue;
      }
      auto after = live.lower_bound(block);
      ASSERT_LE(block + size, kRegionSize);
      if (after != live.end()) {
        ASSERT_LE(block + size, after->first) << "step " << step;
      }
      if (after != live.begin()) {
        auto before = std::prev(after);
        ASSERT_LE(before->first + before->second.size, block) << "step " << step;
      }
      std::fill_n(text_space_bytes(block), size, next_fill);
      live[block] = {size, next_fill};
      next_fill = static_cast<std::uint8_t>(next_fill % 255 + 1);
    } else {
      auto it = live.begin();
      std::advance(it, random() % live.size());
      check_and_release(it);
    }
  }
  while (!live.empty()) check_and_release(live.begin());
  EXPECT_EQ(text_space_free(), all_free_);
}

}  // namespace
