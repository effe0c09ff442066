/*
 * Exercises an allocator that hands out blocks of bytes from a region its caller supplies:
 * starting, taking, releasing, merging of neighbouring holes, and exhaustion. The wrappers turn
 * its pointers into offsets from region_start. That variable and the space itself are shared by
 * all tests, so each test starts a space of its own before it takes anything. Expected amounts of
 * free space come from a reading made right after a start, not from a computed header size. The
 * last test replays random use against a map of the live blocks.
 */
#include "runtime/text_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

using runtime::text_space_free;

// The tests name blocks by their offset in the region (0: none), which keeps
// the model below simple.
std::uint8_t* region_start = nullptr;

bool start_space(std::uint8_t* region, std::uint16_t size) {
  region_start = region;
  return runtime::text_space_start(region, size);
}

// Offset 0 can stand for a refusal only while no block begins at the region's first byte; the
// header in front of a block sees to that.
std::uint16_t take(std::uint16_t size) {
  std::uint8_t* block = runtime::text_space_take(size);
  return block ? static_cast<std::uint16_t>(block - region_start) : 0;
}

// Needs an offset from a successful take: 0 would become the region's first byte, not a null
// pointer.
void release(std::uint16_t block) {
  runtime::text_space_release(region_start + block);
}

std::uint8_t* bytes_of(std::uint16_t block) {
  return region_start + block;
}

constexpr std::uint16_t kRegionSize = 4096;

class TextSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_space(region_, kRegionSize));
    all_free_ = text_space_free();
  }

  // Takes blocks of `size` until the space refuses one.
  std::vector<std::uint16_t> take_all(std::uint16_t size) {
    std::vector<std::uint16_t> blocks;
    // Ends only on a refusal, and leaves every block taken, so the caller has to release them.
    for (std::uint16_t block = take(size); block != 0; block = take(size)) {
      blocks.push_back(block);
    }
    return blocks;
  }

  alignas(2) std::uint8_t region_[kRegionSize];
  std::uint16_t all_free_ = 0;
};

TEST(TextSpaceStart, RefusesRegionsTooSmallToUse) {
  alignas(2) std::uint8_t region[256];
  EXPECT_FALSE(start_space(nullptr, 4096));
  EXPECT_FALSE(start_space(region, 0));
  EXPECT_FALSE(start_space(region, 255));
  // Must hold even where an earlier test in the same process left a working space behind.
  EXPECT_EQ(take(1), 0u) << "a refused region must not be used";
  EXPECT_TRUE(start_space(region, 256));
  EXPECT_NE(take(1), 0u);
}

TEST(TextSpaceStart, StartingAgainForgetsEveryBlock) {
  alignas(2) std::uint8_t region[1024];
  ASSERT_TRUE(start_space(region, sizeof region));
  const std::uint16_t all_free = text_space_free();
  // More than 1000 of 1024 allows the bookkeeping at most 23 bytes.
  EXPECT_GT(all_free, 1000u);
  EXPECT_LE(all_free, 1024u);
  ASSERT_NE(take(300), 0u);
  ASSERT_NE(take(300), 0u);
  ASSERT_TRUE(start_space(region, sizeof region));
  EXPECT_EQ(text_space_free(), all_free);
  // Neither block of 300 was released, so taking everything at once shows that the blocks are
  // really gone, not just the count reset.
  EXPECT_NE(take(all_free), 0u);
}

// Block headers are words at even addresses: an odd start moves up a byte.
TEST(TextSpaceStart, WorksOnAnOddStartAndSize) {
  alignas(2) std::uint8_t region[1001];
  // The array is aligned to 2, so region + 1 is sure to be odd; the size, 999, is odd too.
  ASSERT_TRUE(start_space(region + 1, 1000 - 1));
  const std::uint16_t a = take(3);
  const std::uint16_t b = take(5);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes_of(a)) % 2, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes_of(b)) % 2, 0u);
  std::fill_n(bytes_of(a), 3, 0xAA);
  std::fill_n(bytes_of(b), 5, 0xBB);
  release(a);
  EXPECT_EQ(bytes_of(b)[0], 0xBB);
  EXPECT_EQ(bytes_of(b)[4], 0xBB);
}

TEST_F(TextSpaceTest, BlocksLieInsideTheRegionAndApart) {
  const std::uint16_t sizes[] = {1, 2, 3, 7, 100, 255, 256};
  std::vector<std::pair<std::uint16_t, std::uint16_t>> blocks;
  for (std::uint16_t size : sizes) {
    const std::uint16_t block = take(size);
    ASSERT_NE(block, 0u) << size;
    ASSERT_LE(block + size, kRegionSize) << size;
    blocks.push_back({block, size});
  }
  // Pairs sort by offset first, so comparing each block with the one before it is enough to prove
  // that no two overlap.
  std::sort(blocks.begin(), blocks.end());
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_LE(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first);
  }
}

TEST_F(TextSpaceTest, FreeShrinksByAtLeastWhatIsTaken) {
  const std::uint16_t block = take(100);
  ASSERT_NE(block, 0u);
  // An upper bound, because the header and rounding may cost more than the 100 bytes; after the
  // release the amount must match exactly.
  EXPECT_LE(text_space_free(), all_free_ - 100);
  release(block);
  EXPECT_EQ(text_space_free(), all_free_);
}

TEST_F(TextSpaceTest, RefusesWhatCannotFit) {
  EXPECT_EQ(take(all_free_ + 1), 0u);
  // The largest 16-bit request: adding even 1 for a header or rounding would wrap to 0 in 16 bits
  // and seem to fit.
  EXPECT_EQ(take(65535), 0u);
  EXPECT_EQ(text_space_free(), all_free_);
  EXPECT_NE(take(all_free_), 0u) << "the whole free space is one block";
  EXPECT_EQ(text_space_free(), 0u);
}

TEST_F(TextSpaceTest, ReleasedBlockIsTakenAgainFirst) {
  const std::uint16_t first = take(40);
  const std::uint16_t second = take(40);
  ASSERT_NE(second, 0u);
  release(first);
  EXPECT_EQ(take(40), first);
  release(first);
  EXPECT_EQ(take(10), first) << "a smaller request splits the first hole";
  // 10 of the hole's 40 bytes are gone, so 20 still fit with up to 10 to spare for a header and
  // rounding.
  const std::uint16_t rest_of_hole = take(20);
  EXPECT_GT(rest_of_hole, first);
  EXPECT_LT(rest_of_hole, second);
}

// Three neighbours A, B, C, then a blocker D so that the run cannot merge with
// the free rest of the space; releasing A, B and C in any order must leave one
// block that holds all three.
TEST_F(TextSpaceTest, ReleasedNeighboursMergeInAnyOrder) {
  const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& order : orders) {
    // Starts afresh because the blocker and the merged block of the previous order are still
    // taken.
    ASSERT_TRUE(start_space(region_, kRegionSize));
    std::uint16_t blocks[3];
    for (std::uint16_t& block : blocks) block = take(100);
    ASSERT_NE(take(100), 0u);
    for (int which : order) release(blocks[which]);
    // The free rest could hold 300 bytes too, so only the offset proves that the merged hole was
    // used.
    EXPECT_EQ(take(300), blocks[0]) << "order " << order[0] << order[1] << order[2];
  }
}

TEST_F(TextSpaceTest, RecoversFromExhaustion) {
  for (std::uint16_t size : {1, 16, 33, 500}) {
    std::vector<std::uint16_t> blocks = take_all(size);
    ASSERT_FALSE(blocks.empty());
    // What remains must be too little for another block: for size 33, fewer than 37 bytes.
    EXPECT_LT(text_space_free(), size + 4u);
    std::mt19937 shuffle(size);
    std::shuffle(blocks.begin(), blocks.end(), shuffle);
    for (std::uint16_t block : blocks) release(block);
    EXPECT_EQ(text_space_free(), all_free_) << size;
    // The total could be right with the space still in pieces; one block of the full size proves
    // that they merged.
    const std::uint16_t whole = take(all_free_);
    EXPECT_NE(whole, 0u) << size;
    release(whole);
  }
}

TEST_F(TextSpaceTest, AlternateHolesTakeLargerBlocksOnceMerged) {
  std::vector<std::uint16_t> blocks = take_all(20);
  for (std::size_t i = 0; i < blocks.size(); i += 2) release(blocks[i]);
  EXPECT_EQ(take(60), 0u) << "no two holes stand together yet";
  // Joins holes 0 and 2 through block 1: three times 20 bytes make the 60 that were refused
  // before.
  release(blocks[1]);
  EXPECT_EQ(take(60), blocks[0]);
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

  // Walks the map in offset order, counting the stretches before the first block and after the
  // last. With one live block of 50 bytes at 100 the gaps are 100 and 3946, so the result is 3946.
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
    const std::uint8_t* bytes = bytes_of(it->first);
    for (std::uint16_t i = 0; i < it->second.size; ++i) {
      ASSERT_EQ(bytes[i], it->second.fill) << "block " << it->first << " byte " << i;
    }
    release(it->first);
    live.erase(it);
  };

  for (int step = 0; step < 20000; ++step) {
    // Taking slightly more often than releasing fills the space until requests fail. The empty
    // check also keeps the modulo below from dividing by zero.
    const bool taking = live.empty() || random() % 100 < 55;
    if (taking) {
      const std::uint16_t size = 1 + random() % (random() % 8 == 0 ? 1500 : 120);
      const unsigned gap = largest_gap();
      const std::uint16_t block = take(size);
      if (block == 0) {
        // A refusal of 100 bytes is accepted with a gap of 107, but not with 108.
        ASSERT_LT(gap, size + kSlack) << "step " << step << ": refused " << size;
        continue;
      }
      // The live blocks are already known to be apart, so only the new block's two neighbours need
      // checking. A block handed out twice turns up as `after` and fails there.
      auto after = live.lower_bound(block);
      ASSERT_LE(block + size, kRegionSize);
      if (after != live.end()) {
        ASSERT_LE(block + size, after->first) << "step " << step;
      }
      if (after != live.begin()) {
        auto before = std::prev(after);
        ASSERT_LE(before->first + before->second.size, block) << "step " << step;
      }
      std::fill_n(bytes_of(block), size, next_fill);
      live[block] = {size, next_fill};
      // Runs from 1 to 255 and back to 1, so 0 is never a fill.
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
