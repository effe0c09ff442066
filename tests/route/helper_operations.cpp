#include "helper_operations.h"

#include <set>

namespace route {

void PrintTo(const Helper& helper, std::ostream* out) {
  *out << helper.name;
}

std::string short_name(const Helper& helper) {
  const std::string name = helper.name;
  const std::string eabi = "__mspabi_";
  return name.substr(name.compare(0, eabi.size(), eabi) == 0 ? eabi.size() : 2);
}

unsigned first_operand_bits(const Helper& helper) {
  return helper.shape == Shape::kWords ? 16 : 32;
}
unsigned second_operand_bits(const Helper& helper) {
  return helper.shape == Shape::kLongs || helper.shape == Shape::kLongsWithOverflow ? 32 : 16;
}
std::uint32_t mask(unsigned bits) {
  return bits == 32 ? 0xFFFFFFFF : (1u << bits) - 1;
}

std::vector<std::uint32_t> edge_values(unsigned bits) {
  std::set<std::uint32_t> values{0,          3,          5,          7,          10,
                                 0x7FFF,     0x8000,     0x8001,     0xFFFF,     0x12345678,
                                 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFF, 0xFFFF0000,
                                 0x00018000, 0x7FFF8000, 0xFFFE0001, 0x0000FFFE, 0xDEADBEEF};
  for (unsigned k = 0; k < 32; ++k) {
    const std::uint32_t power = std::uint32_t{1} << k;
    for (std::uint32_t value : {power, power - 1, power + 1, 0 - power, 0 - power - 1})
      values.insert(value);
  }
  std::set<std::uint32_t> cut;
  for (std::uint32_t value : values) cut.insert(value & mask(bits));
  return {cut.begin(), cut.end()};
}

namespace {

// Every count up to past 32, and larger ones, also some whose low byte
// alone would be a short count.
std::vector<std::uint32_t> edge_counts() {
  std::vector<std::uint32_t> counts;
  for (std::uint32_t count = 0; count <= 40; ++count) counts.push_back(count);
  for (std::uint32_t count :
       {47, 48, 63, 64, 0xFF, 0x100, 0x101, 0x10F, 0x11F, 0x7FFF, 0x8000, 0x8010, 0xFFFF})
    counts.push_back(count);
  return counts;
}

// A value of a random significant length, so that short and full-width
// operands both come up often, negated half of the time.
std::uint32_t random_operand(std::mt19937& random, unsigned bits) {
  const unsigned length = 1 + random() % bits;
  std::uint32_t value = static_cast<std::uint32_t>(random()) >> (32 - length);
  if (random() & 1) value = 0 - value;
  return value & mask(bits);
}

}  // namespace

std::vector<std::uint32_t> edge_second_operands(const Helper& helper) {
  return helper.shape == Shape::kLongByCount ? edge_counts()
                                             : edge_values(second_operand_bits(helper));
}

Operands random_operands(std::mt19937& random, const Helper& helper) {
  const std::uint32_t a = random_operand(random, first_operand_bits(helper));
  if (helper.shape == Shape::kLongByCount) {
    const std::uint32_t count = random() % 8 == 0 ? random() & 0xFFFF : random() % 40;
    return {a, count};
  }
  const unsigned bits = second_operand_bits(helper);
  std::uint32_t b = random_operand(random, bits);
  if (helper.divides && b == 0) b = 1;
  // A third of the dividends are a multiple of the divisor or one off it,
  // where an estimated quotient is most likely to be one out.
  if (helper.divides && random() % 3 == 0) {
    const std::uint32_t quotient = random_operand(random, bits);
    const std::uint32_t offset = random() % 3 - 1;
    return {(b * quotient + offset) & mask(bits), b};
  }
  return {a, b};
}

}  // namespace route
