// Texts: byte strings of 0 to 32767 bytes with an explicit length and value
// semantics. A Text owns its bytes in the text space; a TextView borrows bytes
// (a constant, or a live Text) for the length of a call.
#pragma once

#include <cstdint>

namespace runtime {

constexpr std::int16_t kLongestText = 32767;

struct TextView {
  const std::uint8_t* bytes;
  std::int16_t length;
};

template <unsigned N>
inline TextView literal(const char (&text)[N]) {
  return {reinterpret_cast<const std::uint8_t*>(text), static_cast<std::int16_t>(N - 1)};
}

class Text {
 public:
  Text() = default;
  Text(const Text& other);
  Text(Text&& other) noexcept;
  Text& operator=(const Text& other);
  Text& operator=(Text&& other) noexcept;
  ~Text();

  std::int16_t length() const { return length_; }
  const std::uint8_t* bytes() const;
  operator TextView() const { return {bytes(), length_}; }

  // A text of `length` bytes whose content the caller fills through
  // bytes_for_writing(); raises error 14 at `caller` when the space is full.
  static Text with_length(std::int16_t length, const void* caller);
  std::uint8_t* bytes_for_writing();

 private:
  std::uint16_t block_ = 0;  // offset of the block in the text space; 0: no block
  std::int16_t length_ = 0;
};

// Copies a view into a new text.
Text make_text(TextView view);

std::int16_t text_length(TextView text);
bool same_text(TextView a, TextView b);
Text left_part(TextView text, std::int16_t count);
Text right_part(TextView text, std::int16_t count);
Text middle_part(TextView text, std::int16_t position, std::int16_t count);
Text concat_text(TextView a, TextView b);

}  // namespace runtime
