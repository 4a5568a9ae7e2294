#include "platform/cp437.h"

#include <array>
#include <stdexcept>
#include <unordered_map>

namespace paragon {
namespace {

constexpr std::array<std::string_view, 256> kGlyphs = {
    " ", "☺", "☻",  "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫", "☼",  //
    "►", "◄", "↕",  "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟",  "↔", "▲", "▼",  //
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",  //
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",  //
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",  //
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  //
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",  //
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~", "⌂",  //
    "Ç", "ü", "é",  "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î",  "ì", "Ä", "Å",  //
    "É", "æ", "Æ",  "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£",  "¥", "₧", "ƒ",  //
    "á", "í", "ó",  "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«", "»",  //
    "░", "▒", "▓",  "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝",  "╜", "╛", "┐",  //
    "└", "┴", "┬",  "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠",  "═", "╬", "╧",  //
    "╨", "╤", "╥",  "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄",  "▌", "▐", "▀",  //
    "α", "ß", "Γ",  "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞",  "φ", "ε", "∩",  //
    "≡", "±", "≥",  "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■", "\u00a0",
};

// Decodes one UTF-8 character starting at text[i]; advances i. Returns U+FFFD on bad input.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return 0xFFFD;
    const auto next = static_cast<unsigned char>(text[i++]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

const std::array<char32_t, 256>& unicodeTable() {
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    for (std::size_t b = 0; b < 256; ++b) {
      std::size_t i = 0;
      t[b] = decodeUtf8(kGlyphs[b], i);
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string_view cp437ToUtf8(std::uint8_t byte) { return kGlyphs[byte]; }

char32_t cp437ToUnicode(std::uint8_t byte) { return unicodeTable()[byte]; }

std::optional<std::uint8_t> unicodeToCp437(char32_t c) {
  static const std::unordered_map<char32_t, std::uint8_t> reverse = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    // Later bytes first so that the blank maps to 32, not to 0.
    for (int b = 255; b >= 0; --b) m[unicodeTable()[b]] = static_cast<std::uint8_t>(b);
    m[U' '] = 32;
    return m;
  }();
  auto it = reverse.find(c);
  if (it == reverse.end()) return std::nullopt;
  return it->second;
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = decodeUtf8(utf8, i);
    const auto b = unicodeToCp437(c);
    if (!b) throw std::invalid_argument("character not in code page 437");
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) out += kGlyphs[b];
  return out;
}

}  // namespace paragon
