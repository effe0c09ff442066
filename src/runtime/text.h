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

// "RTC: "_text is a TextView in the program's data: passing a constant text
// costs one pointer. Its bytes have no terminator; only the empty text keeps
// one byte, as an array cannot be empty.
template <typename Char, Char... chars>
struct ConstantText {
  static constexpr std::uint8_t bytes[sizeof...(chars) == 0 ? 1 : sizeof...(chars)] = {
      static_cast<std::uint8_t>(chars)...};
  static constexpr TextView view{bytes, sizeof...(chars)};
};

// A string literal operator template: a GNU extension that g++ and clang
// both take; clang says so unless told it is meant.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
inline namespace literals {
template <typename Char, Char... chars>
constexpr const TextView& operator""_text() {
  return ConstantText<Char, chars...>::view;
}
}  // namespace literals
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

class Text {
 public:
  Text() = default;
  Text(const Text& other);
  Text(Text&& other) noexcept;
  Text& operator=(const Text& other);
  Text& operator=(Text&& other) noexcept;
  ~Text();

  std::int16_t length() const { return view_.length; }
  const std::uint8_t* bytes() const { return view_.bytes; }
  operator const TextView&() const { return view_; }
  constexpr const TextView& view() const { return view_; }

  // A text of `length` bytes whose content the caller fills through
  // bytes_for_writing(); raises error 14 at `caller` when the space is full.
  static Text with_length(std::int16_t length, const void* caller);
  std::uint8_t* bytes_for_writing() { return const_cast<std::uint8_t*>(view_.bytes); }

 private:
  // Bytes in the text space, or none: an empty text takes no block and is
  // all zero bits, so global texts and arrays of texts start without code.
  TextView view_ = {nullptr, 0};
};

// Copies a view into a new text.
Text make_text(const TextView& view);

std::int16_t text_length(const TextView& text);
bool same_text(const TextView& a, const TextView& b);
Text left_part(const TextView& text, std::int16_t count);
Text right_part(const TextView& text, std::int16_t count);
Text middle_part(const TextView& text, std::int16_t position, std::int16_t count);
Text concat_text(const TextView& a, const TextView& b);
// concat_text over several texts, left to right, formed at once: the same
// text without the intermediate ones.
Text concat_texts(const TextView* const* parts, int count);
template <int count>
[[gnu::always_inline]] inline Text concat_texts(const TextView* const (&parts)[count]) {
  return concat_texts(parts, count);
}

}  // namespace runtime
