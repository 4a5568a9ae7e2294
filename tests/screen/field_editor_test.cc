/*
 * Runs the one-line field editor on scripted keys, with a fake keyboard, screen and speaker. Each
 * table row queues its keys, lets the editor read them until one ends the edit, and compares the
 * text, the exit code, the error tones and the field on the screen. Two further tests fix the
 * colours and cursor left behind, and where the cursor waits once the field is full.
 */
#include "screen/field_editor.h"

#include <gtest/gtest.h>

#include "console/torvek_form.h"
#include "platform/key_decoder.h"
#include "support/fake_platform.h"

namespace paragon {
namespace {

using testing::FakeUi;

struct EditCase {
  const char* name;
  std::string start;
  std::vector<int> keys;  // plain codes; a negative number -s is the extended key with scan s
  // As wide as the start text: a deletion fills up with blanks on the right, and an insertion
  // drops the last character.
  std::string result;
  ExitCode exit;
  int tones;
};

void typeKeys(testing::FakeKeyboard& kb, const std::vector<int>& keys) {
  for (int k : keys) {
    // The sign keeps the two kinds apart, since their codes overlap: the scan code of F10 is 68,
    // which is also the letter D.
    if (k < 0)
      kb.extended(static_cast<std::uint8_t>(-k));
    else
      kb.key(static_cast<std::uint8_t>(k));
  }
}

constexpr int kIns = -scan::kIns, kDel = -scan::kDel, kLeft = -scan::kLeft, kRight = -scan::kRight,
              kHome = -scan::kHome, kEnd = -scan::kEnd;
constexpr int kBackspace = 8;

TEST(EditField, KeysOfBothTables) {
  // Typing overwrites. In the Home and Ctrl-F row, Ctrl-F goes to the last place and x gives
  // "123x", Home and y give "y23x", and Ctrl-A and z give "z23x". A move beyond either end or an
  // unknown extended key sounds the tone; surplus typing and other control codes are silent. Each
  // row must end with a key that leaves the field, or the editor would go on reading.
  const std::vector<EditCase> cases = {
      {"typing", "    ", {'1', '2', kEnter}, "12  ", ExitCode::Enter, 0},
      {"typing past the end is silent",
       "    ",
       {'1', '2', '3', '4', '5', '6', 9},
       "1234",
       ExitCode::Tab,
       0},
      {"Ins at 0", "1234", {kIns, kEnter}, " 123", ExitCode::Enter, 0},
      {"Del at 1", "1234", {kRight, kDel, kEnter}, "134 ", ExitCode::Enter, 0},
      {"Backspace at 2", "1234", {kRight, kRight, kBackspace, kEnter}, "134 ", ExitCode::Enter, 0},
      {"Ctrl-G deletes", "1234", {ctrl('G'), kEnter}, "234 ", ExitCode::Enter, 0},
      {"Ctrl-T at 2", "1234", {kRight, kRight, ctrl('T'), kEnter}, "12  ", ExitCode::Enter, 0},
      {"Ctrl-Y then type", "1234", {kRight, ctrl('Y'), 'x', kEnter}, "x   ", ExitCode::Enter, 0},
      {"Backspace at 0", "1234", {kBackspace, kEnter}, "1234", ExitCode::Enter, 1},
      {"Left at 0", "1234", {kLeft, ctrl('S'), kEnter}, "1234", ExitCode::Enter, 2},
      {"Right at the last place",
       "1234",
       {kEnd, kRight, ctrl('D'), kEnter},
       "1234",
       ExitCode::Enter,
       2},
      {"after the last place Left comes back onto it",
       "12",
       {'a', 'b', kLeft, 'c', kEnter},
       "ac",
       ExitCode::Enter,
       0},
      {"Home and Ctrl-F",
       "1234",
       {ctrl('F'), 'x', kHome, 'y', ctrl('A'), 'z', kEnter},
       "z23x",
       ExitCode::Enter,
       0},
      {"Ctrl-Left, Ctrl-Right",
       "1234",
       {-scan::kCtrlRight, 'x', -scan::kCtrlLeft, 'y', kEnter},
       "y23x",
       ExitCode::Enter,
       0},
      {"unknown extended key", "12", {-scan::kF1, kEnter}, "12", ExitCode::Enter, 1},
      {"other controls and 123+ change nothing",
       "12",
       {2, 123, 200, kEnter},
       "12",
       ExitCode::Enter,
       0},
      {"letters keep their case", "   ", {'a', 'B', kEnter}, "aB ", ExitCode::Enter, 0},
      {"Up", "12", {'9', -scan::kUp}, "92", ExitCode::Up, 0},
      {"Ctrl-E", "12", {ctrl('E')}, "12", ExitCode::Up, 0},
      {"Down", "12", {-scan::kDown}, "12", ExitCode::Down, 0},
      {"Ctrl-X", "12", {ctrl('X')}, "12", ExitCode::Down, 0},
      {"Esc", "12", {kEsc}, "12", ExitCode::Esc, 0},
      {"F10", "12", {-scan::kF10}, "12", ExitCode::F10, 0},
      {"PgUp", "12", {-scan::kPgUp}, "12", ExitCode::PgUp, 0},
      {"PgDn", "12", {-scan::kPgDn}, "12", ExitCode::PgDn, 0},
  };
  for (const auto& c : cases) {
    FakeUi t(torvekForm());
    typeKeys(t.keyboard, c.keys);
    std::string text = c.start;
    // The field starts one column after the 41 passed in, so its text is read back from column 42.
    const ExitCode code = editField(t.ui, text, static_cast<int>(c.start.size()), 10, 41);
    EXPECT_EQ(text, c.result) << c.name;
    EXPECT_EQ(code, c.exit) << c.name;
    EXPECT_EQ(t.speaker.count(100), c.tones) << c.name;
    EXPECT_EQ(t.at(10, 42, static_cast<int>(text.size())), text) << c.name;
  }
}

TEST(EditField, DrawsBlackOnWhiteAndLeavesNormalColours) {
  FakeUi t(torvekForm());
  t.keyboard.type("12");
  t.keyboard.key(kEnter);
  std::string text = "    ";
  editField(t.ui, text, 4, 19, 41);
  // Columns 42 and 45 are the first and last of the four places.
  EXPECT_EQ(t.screen.cell(19, 42).attr, Attribute::make(0, 7));
  EXPECT_EQ(t.screen.cell(19, 45).attr, Attribute::make(0, 7));
  EXPECT_EQ(t.screen.colours(), Attribute::make(7, 0));
  EXPECT_TRUE(t.screen.cursorVisible());
  EXPECT_EQ(t.screen.cursorShape(), CursorShape::Underline);
}

TEST(EditField, CursorStandsAfterTheFieldWhenFull) {
  FakeUi t(torvekForm());
  // Four letters fill columns 42 to 45, leaving the cursor on 46.
  t.keyboard.type("abcd");
  t.keyboard.key(kEnter);
  std::string text = "    ";
  editField(t.ui, text, 4, 19, 41);
  EXPECT_EQ(t.display.cursorColumn, 46);  // the wait for Enter, after the field
}

}  // namespace
}  // namespace paragon
