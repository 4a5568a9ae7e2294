/*
 * Checks how terminal input becomes DOS key codes: a plain key gives one byte, an extended key a 0
 * and then its scan code. StringSource hands out bytes or curses codes one at a time, and
 * decodeAll calls the decoder until it reports nothing more, collecting what it queued. The curses
 * table and the Alt setting belong to the decoder, so tests that need them make their own.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace paragon {
namespace {

// Feeds a byte string; everything is "already waiting" until the string is used up.
class StringSource : public KeySource {
 public:
  explicit StringSource(std::string_view bytes) {
    // Taken as unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
    // get mixed up with the -1 that means no input.
    for (unsigned char b : bytes) units_.push_back(b);
  }
  explicit StringSource(std::vector<int> units) : units_(units.begin(), units.end()) {}
  int get(int) override {
    // After a lone Esc this -1 is what shows that no sequence follows, so the key comes out as 27.
    if (units_.empty()) return -1;
    const int u = units_.front();
    units_.pop_front();
    return u;
  }

 private:
  std::deque<int> units_;
};

std::vector<int> decodeAll(KeyDecoder& d, KeySource& s) {
  std::deque<std::uint8_t> out;
  // Stops at the first false, so a decoder that returned false for a key it ignores would lose the
  // keys behind it; the 999 before 'x' further down would show that.
  while (d.decode(s, 0, out)) {
  }
  return {out.begin(), out.end()};
}

std::vector<int> decodeAll(std::string_view bytes) {
  KeyDecoder d;
  StringSource s(bytes);
  return decodeAll(d, s);
}

TEST(KeyDecoder, SequencesOfXtermTmuxScreenAndTheConsole) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::vector<int> dos;
  };
  // The same start can end in different keys: Esc O with nothing behind it is Alt-O (0, 24), but
  // with a P it is F1 (0, 59). When adding a case, mind that a hex digit right after \x1b would be
  // read as part of the escape, so such a literal has to be split.
  const std::vector<Case> cases = {
      {"Ctrl-S", "\x13", {19}},
      {"Ctrl-Q", "\x11", {17}},
      {"Ctrl-C", "\x03", {3}},
      {"Ctrl-Z", "\x1a", {26}},
      {"Ctrl-Y", "\x19", {25}},
      {"Enter", "\r", {13}},
      {"Tab", "\t", {9}},
      {"Backspace as DEL", "\x7f", {8}},
      {"Backspace as ^H", "\x08", {8}},
      {"Esc alone", "\x1b", {27}},
      {"Alt-T", "\x1bt", {0, 20}},
      {"Alt-P", "\x1bP", {0, 25}},
      {"Alt-S", "\x1bs", {0, 31}},
      {"Alt-G", "\x1bg", {0, 34}},
      {"Alt-L", "\x1bl", {0, 38}},
      {"Alt-M", "\x1bm", {0, 50}},
      {"Alt-O (not SS3)", "\x1bO", {0, 24}},
      {"F1 xterm", "\x1bOP", {0, 59}},
      {"F1 vt220", "\x1b[11~", {0, 59}},
      {"F1 console", "\x1b[[A", {0, 59}},
      {"F5 console", "\x1b[[E", {0, 63}},
      {"F5", "\x1b[15~", {0, 63}},
      {"F10", "\x1b[21~", {0, 68}},
      {"Up", "\x1b[A", {0, 72}},
      {"Up application", "\x1bOA", {0, 72}},
      {"Home xterm", "\x1b[H", {0, 71}},
      {"Home tmux", "\x1b[1~", {0, 71}},
      {"End", "\x1b[4~", {0, 79}},
      {"PgUp", "\x1b[5~", {0, 73}},
      {"PgDn", "\x1b[6~", {0, 81}},
      {"Ins", "\x1b[2~", {0, 82}},
      {"Del", "\x1b[3~", {0, 83}},
      {"Ctrl-Left xterm/tmux", "\x1b[1;5D", {0, 115}},
      {"Ctrl-Right xterm/tmux", "\x1b[1;5C", {0, 116}},
      {"Ctrl-Left rxvt", "\x1bOd", {0, 115}},
      {"unknown sequence", "\x1b[1;2P", {}},
      {"Esc Esc", "\x1b\x1b", {27, 27}},
      {"Esc then digit key", "\x1b-", {27, '-'}},
      {"letters", "aZ9", {'a', 'Z', '9'}},
      {"UTF-8 e acute", "\xc3\xa9", {130}},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.dos) << c.name;
}

TEST(KeyDecoder, CursesCodesGoThroughTheTableBuiltAtStartUp) {
  // In an entry, true puts a 0 before the code: 553 gives 0, 115, while 263 gives a plain 8. 999
  // has no entry and gives nothing; 'x' needs none.
  KeyDecoder d({{553, {true, 115}}, {265, {true, 59}}, {263, {false, 8}}});
  StringSource s(std::vector<int>{553, 265, 263, 999, 'x'});
  EXPECT_EQ(decodeAll(d, s), (std::vector<int>{0, 115, 0, 59, 8, 'x'}));
}

// While a transfer leaves keys unread, Esc and the answer typed after it arrive together: two
// keys, not Alt-Y; a cursor key is still one key.
TEST(KeyDecoder, WithoutAltKeysAnEscAndTheNextKeyAreTwoKeys) {
  KeyDecoder d;
  d.setAltKeys(false);
  StringSource s("\x1by\x1b[A");
  EXPECT_EQ(decodeAll(d, s), (std::vector<int>{27, 'y', 0, 72}));
  d.setAltKeys(true);
  // The first source is used up, so the same two bytes are fed again; with Alt keys back on they
  // are one key, 0 and 21.
  StringSource alt("\x1by");
  EXPECT_EQ(decodeAll(d, alt), (std::vector<int>{0, 21}));
}

TEST(KeyDecoder, EmptySourceGivesNothing) {
  KeyDecoder d;
  StringSource s("");
  std::deque<std::uint8_t> out;
  // The false and the untouched queue are what end the loop in decodeAll.
  EXPECT_FALSE(d.decode(s, 0, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace paragon
