#pragma once
// Turns what a terminal sends into the DOS key stream: a plain key as its code 1 to 255, an
// extended key as 0 followed by its PC scan code. The decoding is data (the tables in
// key_decoder.cc and the curses table built at start-up) plus the small parser below.
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace paragon {

namespace scan {
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                              kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                              kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116;
}  // namespace scan

// The keys by name, as the programs and the tests write them: Esc, Ctrl with a letter (its code
// 1 to 26), and the PC scan code of Alt with a letter or digit (Alt-T 20, Alt-P 25, ...; 0 for
// any other character).
inline constexpr char kEsc = 27;
inline constexpr char kEnter = 13;
constexpr char ctrl(char letter) { return static_cast<char>(letter & 0x1F); }
constexpr std::uint8_t alt(char c) {
  constexpr std::string_view kTop = "QWERTYUIOP";       // scan 16-25
  constexpr std::string_view kMiddle = "ASDFGHJKL";     // scan 30-38
  constexpr std::string_view kBottom = "ZXCVBNM";       // scan 44-50
  constexpr std::string_view kDigitRow = "1234567890";  // scan 120-129
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (auto i = kTop.find(c); i != std::string_view::npos) return static_cast<std::uint8_t>(16 + i);
  if (auto i = kMiddle.find(c); i != std::string_view::npos)
    return static_cast<std::uint8_t>(30 + i);
  if (auto i = kBottom.find(c); i != std::string_view::npos)
    return static_cast<std::uint8_t>(44 + i);
  if (auto i = kDigitRow.find(c); i != std::string_view::npos)
    return static_cast<std::uint8_t>(120 + i);
  return 0;
}

// One DOS key: plain (code 1-255) or extended (scan code).
struct DosKey {
  bool extended = false;
  std::uint8_t code = 0;
};

// A key the curses library decoded itself (a KEY_* code), with the DOS key it stands for.
struct CursesKey {
  int cursesCode;
  DosKey key;
};

// Where the parser reads from: a byte 0-255, a curses key code of 256 or more, or -1 when
// nothing arrives within timeoutMs (0: only what is already waiting).
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual int get(int timeoutMs) = 0;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(std::vector<CursesKey> cursesKeys = {});

  // Reads one key from the source and appends its DOS bytes to out. Returns false when the
  // source gave nothing within timeoutMs; a sequence that names no key appends nothing.
  bool decode(KeySource& source, int timeoutMs, std::deque<std::uint8_t>& out);
  // Off while keys wait unread (a transfer reads none but Esc): an Esc and the key typed after
  // it are then two keys, not an Alt key, so that the answer typed early to the stop question
  // is kept for it.
  void setAltKeys(bool on) { altKeys_ = on; }

 private:
  void emit(DosKey key, std::deque<std::uint8_t>& out);
  void decodeEscape(KeySource& source, std::deque<std::uint8_t>& out);
  void decodeUtf8(KeySource& source, int lead, std::deque<std::uint8_t>& out);

  std::vector<CursesKey> cursesKeys_;
  int pending_ = -1;  // a unit read ahead that belongs to the next key
  bool altKeys_ = true;
};

// Takes the first Esc key out of a stream of DOS key bytes, past the scan codes of extended
// keys, and leaves every other key where it is; false when there is none.
bool takeEscapeKey(std::deque<std::uint8_t>& keys);

// The raw escape sequences (without the leading Esc) that xterm, GNOME Terminal, the Linux
// console, tmux and screen send, with their keys. Exposed for the curses fallbacks.
struct EscapeSequence {
  std::string_view bytes;
  std::uint8_t scanCode;
};
const std::vector<EscapeSequence>& escapeSequences();

}  // namespace paragon
