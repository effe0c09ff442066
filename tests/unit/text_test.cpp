#include "runtime/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/sim_binding.h"
#include "runtime/program.h"
#include "runtime/text_space.h"
#include "sim/machine.h"
#include "support/program_ending.h"
#include "support/text_views.h"

namespace {

using runtime::Text;
using runtime::TextView;
using namespace runtime::literals;

using testing_support::string_of;
using testing_support::view_of;

// The result owns a copy of the bytes, so a temporary string may be passed.
Text text_of(const std::string& text) {
  return runtime::make_text(view_of(text));
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        runtime::text_space_start(region_.data(), static_cast<std::uint16_t>(region_.size())));
    all_free_ = runtime::text_space_free();
  }

  // Room for one text of the greatest length and some small ones, while the size still fits the 16
  // bits that text_space_start takes. Being a member, it outlives the texts that a test body
  // declares.
  std::vector<std::uint8_t> region_ = std::vector<std::uint8_t>(40000);
  std::uint16_t all_free_ = 0;
};

// ---- Values ----

// An empty text holds no bytes at all, so it is all zero bits and global
// texts start empty without code.
TEST_F(TextTest, EmptyTextsTakeNoBlock) {
  const Text made;
  const Text copied = text_of("");
  const Text cut = runtime::left_part("ABC"_text, 0);
  const Text joined = runtime::concat_text(made, copied);
  for (const Text* text : {&made, &copied, &cut, &joined}) {
    EXPECT_EQ(text->length(), 0);
    // No bytes means a null pointer, not a pointer to an empty block, so readers have to go by the
    // length.
    EXPECT_EQ(text->bytes(), nullptr);
  }
  EXPECT_EQ(runtime::text_space_free(), all_free_);
}

TEST_F(TextTest, CopiesOwnTheirBytes) {
  Text copy;
  {
    const Text original = text_of("R 2024");
    copy = original;
    const Text constructed(original);
    // Different addresses rule out a shared block; the read after the scope then shows that the
    // copy survives the original's release.
    EXPECT_NE(copy.bytes(), original.bytes());
    EXPECT_NE(constructed.bytes(), original.bytes());
    EXPECT_EQ(string_of(constructed), "R 2024");
  }
  EXPECT_EQ(string_of(copy), "R 2024");
}

TEST_F(TextTest, MovesTakeTheBlockAlong) {
  Text source = text_of("04-14-2023");
  const std::uint8_t* bytes = source.bytes();
  // Noted while only the source's block is live. "old" takes its block later, so an equal amount
  // at the end means that this block came back.
  const std::uint16_t free_before = runtime::text_space_free();
  Text moved(std::move(source));
  EXPECT_EQ(moved.bytes(), bytes);
  EXPECT_EQ(source.length(), 0);
  Text assigned = text_of("old");
  assigned = std::move(moved);
  EXPECT_EQ(assigned.bytes(), bytes);
  EXPECT_EQ(string_of(assigned), "04-14-2023");
  EXPECT_EQ(moved.length(), 0);
  EXPECT_EQ(runtime::text_space_free(), free_before) << "the old value's block was released";
}

TEST_F(TextTest, AssigningToItselfKeepsTheValue) {
  Text text = text_of("ABC");
  Text& same = text;
  // An assignment that released the old block before copying would read freed bytes here, and the
  // move below would empty its own source.
  text = same;
  EXPECT_EQ(string_of(text), "ABC");
  text = std::move(same);
  EXPECT_EQ(string_of(text), "ABC");
}

TEST_F(TextTest, WithLengthGivesWritableBytes) {
  Text text = Text::with_length(3, nullptr);
  text.bytes_for_writing()[0] = 'X';
  text.bytes_for_writing()[1] = 0x00;
  text.bytes_for_writing()[2] = 0xFF;
  // The length is given because a string built from the bare literal would stop at the zero byte.
  EXPECT_EQ(string_of(text), std::string("X\0\xFF", 3));
}

// A space that moved blocks to close gaps would break the views that the
// program holds while it calls the operations.
TEST_F(TextTest, LiveTextsKeepTheirBytesInPlace) {
  std::vector<Text> texts;
  std::vector<const std::uint8_t*> places;
  for (int i = 0; i < 20; ++i) {
    // When the vector grows, it moves its elements only if Text's move constructor is noexcept;
    // otherwise it copies them, and the places noted so far would no longer match.
    texts.push_back(text_of(std::string(10 + i * 7, static_cast<char>('A' + i))));
    places.push_back(texts.back().bytes());
  }
  // Assigning an empty text releases the old block, which leaves holes between the survivors.
  for (int i = 1; i < 20; i += 2) texts[i] = Text();
  std::vector<Text> newcomers;
  // Sizes of 5 to 34 bytes, small enough to land in the holes, so that a misplaced newcomer would
  // overwrite a survivor.
  for (int i = 0; i < 30; ++i) newcomers.push_back(text_of(std::string(5 + i, 'z')));
  for (int i = 0; i < 20; i += 2) {
    EXPECT_EQ(texts[i].bytes(), places[i]) << i;
    EXPECT_EQ(string_of(texts[i]), std::string(10 + i * 7, static_cast<char>('A' + i))) << i;
  }
}

TEST_F(TextTest, NothingLeaksAfterAComposition) {
  {
    Text argument = text_of("R 2024");
    Text date = text_of("04-14-2023");
    for (int pass = 0; pass < 50; ++pass) {
      const Text month = runtime::left_part(date, 2);
      const Text day = runtime::middle_part(date, 4, 2);
      const Text year = runtime::right_part(argument, 4);
      const TextView dash = "-"_text;
      // The new value is built completely, through several temporaries, before the old block of
      // `date` is released. The first pass changes 2023 to 2024 and the others rebuild the same
      // date, so a block lost in each pass would add up.
      date = runtime::concat_text(
          runtime::concat_text(runtime::concat_text(runtime::concat_text(month, dash), day), dash),
          year);
    }
    argument = runtime::left_part(argument, 1);
    EXPECT_EQ(string_of(date), "04-14-2024");
    EXPECT_EQ(string_of(argument), "R");
  }
  // The inner scope has destroyed both texts by now; only a leaked block could still be missing.
  EXPECT_EQ(runtime::text_space_free(), all_free_);
}

// ---- Operations ----

enum class Part { left, right, middle };

struct PartCase {
  Part part;
  const char* text;
  std::int16_t position;  // middle only
  std::int16_t count;
  const char* expected;
};

// Positions count from 1, so position 4 of "04-14-2023" is the 1 of "14". A count past the end is
// cut to what is there, and a position past the end gives an empty text. The rows with 32767 guard
// the arithmetic: position 2 plus count 32767 is 32769, which a signed 16-bit sum cannot hold.
const PartCase kPartCases[] = {
    {Part::left, "R 2024", 0, 1, "R"},
    {Part::left, "AB", 0, 5, "AB"},
    {Part::left, "AB", 0, 2, "AB"},
    {Part::left, "AB", 0, 0, ""},
    {Part::left, "", 0, 3, ""},
    {Part::left, "ABC", 0, 32767, "ABC"},
    {Part::right, "R 2024", 0, 4, "2024"},
    {Part::right, "AB", 0, 5, "AB"},
    {Part::right, "AB", 0, 1, "B"},
    {Part::right, "AB", 0, 0, ""},
    {Part::right, "", 0, 1, ""},
    {Part::middle, "04-14-2023", 4, 2, "14"},
    {Part::middle, "04-14-2023", 1, 2, "04"},
    {Part::middle, "04-14-2023", 7, 4, "2023"},
    {Part::middle, "ABC", 4, 2, ""},
    {Part::middle, "ABC", 32767, 2, ""},
    {Part::middle, "ABC", 2, 5, "BC"},
    {Part::middle, "ABC", 3, 1, "C"},
    {Part::middle, "ABC", 1, 0, ""},
    {Part::middle, "ABC", 2, 32767, "BC"},
    {Part::middle, "", 1, 1, ""},
};

TEST_F(TextTest, PartsFollowTheEdgeRules) {
  for (const PartCase& c : kPartCases) {
    const Text text = text_of(c.text);
    Text part;
    switch (c.part) {
      case Part::left:
        part = runtime::left_part(text, c.count);
        break;
      case Part::right:
        part = runtime::right_part(text, c.count);
        break;
      case Part::middle:
        part = runtime::middle_part(text, c.position, c.count);
        break;
    }
    EXPECT_EQ(string_of(part), c.expected)
        << static_cast<int>(c.part) << " '" << c.text << "' " << c.position << " " << c.count;
    EXPECT_EQ(string_of(text), c.text) << "the operand is unchanged";
  }
  // Taken after all the cases, so a block leaked by any of them shows up here.
  EXPECT_EQ(runtime::text_space_free(), all_free_);
}

TEST_F(TextTest, EveryByteValuePassesThrough) {
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  const Text text = text_of(all);
  EXPECT_EQ(string_of(runtime::left_part(text, 256)), all);
  EXPECT_EQ(string_of(runtime::right_part(text, 128)), all.substr(128));
  // Position 129 is index 128, the first byte with its top bit set.
  EXPECT_EQ(string_of(runtime::middle_part(text, 129, 2)), "\x80\x81");
  EXPECT_EQ(string_of(runtime::concat_text(text, text)), all + all);
  EXPECT_EQ(runtime::text_length(text), 256);
}

// Holds std::string and not const char*, so that an operand can contain a zero byte.
struct ConcatCase {
  std::string a;
  std::string b;
};

TEST_F(TextTest, ConcatPutsTheSecondAfterTheFirst) {
  const ConcatCase cases[] = {
      {"&H", "17"}, {"", "17"}, {"&H", ""}, {"", ""}, {std::string(1, '\0'), "\xFF"}, {"  ", "."},
  };
  for (const ConcatCase& c : cases) {
    const Text joined = runtime::concat_text(view_of(c.a), view_of(c.b));
    EXPECT_EQ(string_of(joined), c.a + c.b);
    EXPECT_EQ(runtime::text_length(joined), static_cast<std::int16_t>(c.a.size() + c.b.size()));
  }
}

TEST_F(TextTest, ConcatReachesTheLongestText) {
  // Viewed straight from the string rather than made into a Text, so the region has to hold only
  // the joined result and not a second text of nearly the same length.
  const std::string most(runtime::kLongestText - 1, 'x');
  const Text joined = runtime::concat_text(view_of(most), "y"_text);
  EXPECT_EQ(joined.length(), runtime::kLongestText);
  EXPECT_EQ(joined.bytes()[runtime::kLongestText - 1], 'y');
}

struct SameCase {
  std::string a;
  std::string b;
  bool same;
};

// Needs no text space, since the comparison works on views of the strings. The pair that differs
// only after a zero byte would count as the same if the comparison stopped there.
TEST(SameText, ComparesLengthAndEveryByte) {
  const SameCase cases[] = {
      {"", "", true},
      {"R", "R", true},
      {"R", "r", false},
      {"R", "R ", false},
      {"R ", "R", false},
      {"", " ", false},
      {"04-14-2023", "04-14-2023", true},
      {"04-14-2023", "04-14-2024", false},
      {std::string("A\0B", 3), std::string("A\0C", 3), false},
      {"\x80", "\x80", true},
  };
  for (const SameCase& c : cases) {
    EXPECT_EQ(runtime::same_text(view_of(c.a), view_of(c.b)), c.same)
        << "'" << c.a << "' '" << c.b << "'";
  }
}

// ---- Limits: the program ends with a report ----

using testing_support::Ending;
using testing_support::holds_report;
using testing_support::reported_address;
using testing_support::run_program;

// The driver is a plain function pointer, so the lambdas in the table cannot capture anything and
// must create their own data.
struct LimitCase {
  const char* name;
  void (*driver)();
};

// The count of -32768 comes with an empty text, so it must be refused even where there is nothing
// to cut; its negation does not fit in 16 bits either. Two halves of 16384 bytes make 32768, one
// more than a signed 16-bit length can express.
const LimitCase kIllegalCalls[] = {
    {"left_part count -1", [] { runtime::left_part("AB"_text, -1); }},
    {"left_part count -32768", [] { runtime::left_part(""_text, -32768); }},
    {"right_part count -1", [] { runtime::right_part("AB"_text, -1); }},
    {"middle_part position 0", [] { runtime::middle_part("AB"_text, 0, 1); }},
    {"middle_part position -1", [] { runtime::middle_part("AB"_text, -1, 1); }},
    {"middle_part count -1", [] { runtime::middle_part("AB"_text, 1, -1); }},
    {"concat_text beyond 32767",
     [] {
       static const std::string half(16384, 'x');
       runtime::concat_text(view_of(half), view_of(half));
     }},
};

TEST(TextLimits, BrokenLimitsAreIllegalFunctionCalls) {
  for (const LimitCase& c : kIllegalCalls) {
    const Ending run = run_program(c.driver);
    EXPECT_EQ(run.exit_code, runtime::kExitRuntimeError) << c.name;
    EXPECT_TRUE(holds_report(run.output, testing_support::messages::kIllegalFunctionCall))
        << c.name << ": " << run.output;
  }
}

TEST(TextLimits, AFullSpaceIsOutOfStringSpace) {
  const Ending run = run_program([] {
    static const std::string chunk(30000, 'x');
    std::vector<Text> held;
    for (int i = 0; i < 10; ++i) held.push_back(runtime::make_text(view_of(chunk)));
  });
  EXPECT_EQ(run.exit_code, runtime::kExitRuntimeError);
  EXPECT_TRUE(holds_report(run.output, testing_support::messages::kOutOfStringSpace)) << run.output;
}

// The report names the program's call, not a place inside the text layer, so
// two calls of the same operation report two addresses.
TEST(TextLimits, TheReportNamesTheCallSite) {
  const std::string first =
      reported_address(run_program([] { runtime::left_part("AB"_text, -1); }).output);
  const std::string second = reported_address(run_program([] {
                                                const Text text = text_of("AB");
                                                runtime::left_part(text, -2);
                                              }).output);
  // Checking the length makes sure that an address was really found; an empty string would also
  // differ from the second one.
  EXPECT_EQ(first.size(), 9u);
  EXPECT_NE(first, second);
}

}  // namespace
