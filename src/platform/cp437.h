#pragma once
// Code page 437, the character set of the PC text screen, and its Unicode equivalents.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace paragon {

// The UTF-8 text of one code-page-437 byte as a terminal shows it. Byte 0 shows as a blank;
// the control range shows as the PC's glyphs (smileys, arrows, ...), as the text screen did.
std::string_view cp437ToUtf8(std::uint8_t byte);
char32_t cp437ToUnicode(std::uint8_t byte);

// The code-page-437 byte of a Unicode character, if the code page has it.
std::optional<std::uint8_t> unicodeToCp437(char32_t c);

// Converts UTF-8 text into code-page-437 bytes; throws std::invalid_argument on a character
// that the code page lacks. Used for constant screen texts written in the source as Unicode.
std::string utf8ToCp437(std::string_view utf8);
// A screen's lines written in UTF-8 in the source (a frame as it looks), in code page 437.
template <std::size_t N>
std::array<std::string, N> cp437Lines(const std::array<std::string_view, N>& utf8) {
  std::array<std::string, N> lines;
  for (std::size_t i = 0; i < N; ++i) lines[i] = utf8ToCp437(utf8[i]);
  return lines;
}

// Converts code-page-437 bytes into UTF-8 text.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace paragon
