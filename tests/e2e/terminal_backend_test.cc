// The real ncurses backend in a real terminal emulator: what it draws and what keys it reads.
#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>
#include <sstream>

#include "e2e/probe_screen.h"
#include "e2e/vterm_session.h"
#include "platform/colours.h"
#include "platform/cp437.h"

namespace paragon::e2e {
namespace {

// Reading stops at the first thing that is not a number. A missing file gives an empty list, so
// the comparison fails with a readable difference.
std::vector<int> loggedKeys(const std::string& path) {
  std::ifstream in(path);
  std::vector<int> out;
  for (int v; in >> v;) out.push_back(v);
  return out;
}

struct ProbeFixture : ::testing::Test {
  TempDir dir;
  std::string log = dir.path + "/keys.log";
  std::unique_ptr<VtermSession> term;
  // Returns once "last row" is on the screen, so the keys a test types meet a program that has
  // already drawn. `env` holds NAME=value strings.
  void start(const std::vector<std::string>& env = {}) {
    term = std::make_unique<VtermSession>(std::vector<std::string>{binary("screen_probe"), log},
                                          env, dir.path);
    ASSERT_TRUE(term->waitForText("last row", 5)) << term->screen();
  }
};

TEST_F(ProbeFixture, ScreenCellsColoursAndCursorMatchTheModel) {
  start();
  TextScreen model;
  drawProbeScreen(model);
  // Output may still be on its way when the awaited text appears; this takes it in before every
  // cell is compared.
  term->pump(0.2);
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& want = model.cell(r, c);
      const ScreenCell got = term->cell(r, c);
      ASSERT_EQ(static_cast<std::uint32_t>(got.ch),
                static_cast<std::uint32_t>(cp437ToUnicode(want.ch)))
          << "row " << r << " column " << c;
      // DOS and ANSI number the colours differently (blue is 1 in DOS, 4 in ANSI), so the model's
      // attribute is converted before it is compared with the emulator's.
      ASSERT_EQ(got.foreground, dosToAnsiColour(want.attr.foreground()))
          << "row " << r << " column " << c;
      ASSERT_EQ(got.background, dosToAnsiColour(want.attr.background()))
          << "row " << r << " column " << c;
      ASSERT_EQ(got.blink, want.attr.blink()) << "row " << r << " column " << c;
    }
  }
  EXPECT_FALSE(term->cursorVisible());
  term->typeText("v");
  ASSERT_TRUE(term->waitUntil([&] { return term->cursorVisible(); }, 3));
  EXPECT_EQ(term->cursorRow(), 20);
  EXPECT_EQ(term->cursorColumn(), 30);
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
}

TEST_F(ProbeFixture, KeysArriveAsTheDosKeyStream) {
  start();
  term->typeChar('s', VTERM_MOD_CTRL);  // Ctrl-S: no flow control
  term->typeChar('q', VTERM_MOD_CTRL);  // Ctrl-Q
  term->typeChar('c', VTERM_MOD_CTRL);  // Ctrl-C: no signal
  term->typeChar('z', VTERM_MOD_CTRL);  // Ctrl-Z: no suspend
  term->typeChar('t', VTERM_MOD_ALT);   // Alt-T
  term->typeKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(10)));
  term->typeKey(VTERM_KEY_LEFT, VTERM_MOD_CTRL);
  term->typeKey(VTERM_KEY_ESCAPE);
  term->pump(0.15);  // Esc stands alone after the delay
  term->typeKey(VTERM_KEY_BACKSPACE);
  term->typeKey(VTERM_KEY_INS);
  term->typeKey(VTERM_KEY_ENTER);
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
  // Ctrl letters are their control codes (S is 19, Q 17, C 3, Z 26). Extended keys take two bytes,
  // a 0 and a scan code: Alt-T 0 20, F10 0 68, Ctrl-Left 0 115, Ins 0 82. Esc, Backspace and Enter
  // are 27, 8 and 13, and the closing q is logged before the probe ends.
  EXPECT_EQ(loggedKeys(log),
            (std::vector<int>{19, 17, 3, 26, 0, 20, 0, 68, 0, 115, 27, 8, 0, 82, 13, 'q'}));
}

TEST_F(ProbeFixture, TooSmallTerminalSaysSoAndRedrawsWhenLargeEnough) {
  start();
  // resize takes rows first, the message on the screen names columns first.
  term->resize(20, 70);
  ASSERT_TRUE(term->waitForText("needs 80 x 25", 3)) << term->screen();
  term->resize(25, 80);
  ASSERT_TRUE(term->waitForText("last row", 3)) << term->screen();
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
}

TEST_F(ProbeFixture, NoColourDrawsWithoutColours) {
  start({"NO_COLOR=1"});
  EXPECT_EQ(term->cell(6, 4).foreground, -1);
  EXPECT_EQ(term->cell(7, 4).background, -1);
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
}

TEST_F(ProbeFixture, SigtermRestoresTheTerminal) {
  start();
  kill(term->pid(), SIGTERM);
  // The probe returns 3 from its ProgramEnd handler and 0 after "q", so 3 shows that the signal
  // unwound the program in order.
  EXPECT_EQ(term->waitExit(5), 3);
  termios t{};
  // The pty's line settings can be read from the master side, so they can be checked after the
  // program has gone.
  ASSERT_EQ(tcgetattr(term->master(), &t), 0);
  EXPECT_TRUE(t.c_lflag & ECHO);
  EXPECT_TRUE(t.c_lflag & ICANON);
  EXPECT_TRUE(term->cursorVisible());
  EXPECT_EQ(term->screen().find("last row"), std::string::npos);  // back on the normal screen
}

}  // namespace
}  // namespace paragon::e2e
