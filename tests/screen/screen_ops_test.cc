/*
 * Checks the shared screen routines: centred printing, number templates, one-key prompts, tones,
 * the record form, boxes and clearing the message area. Each test builds a FakeUi from a program
 * form and looks at the cells, cursor and tones the routine leaves there. The same calls run with
 * the console's form and the utility's wherever rows, tones or cursor handling depend on the form.
 */
#include "screen/screen_ops.h"

#include <gtest/gtest.h>

#include "console/torvek_form.h"
#include "platform/colours.h"
#include "support/fake_platform.h"
#include "utility/veltran_form.h"

namespace paragon {
namespace {

using testing::FakeUi;

TEST(ScreenOps, PrintCentredStartsAtFortyLessHalfTheLength) {
  FakeUi t(torvekForm());
  // Half of 27 rounds down to 13, so the text starts at 40 - 13 = 27.
  printCentred(t.ui, 8, std::string(27, 'x'));
  EXPECT_EQ(t.screen.cell(8, 26).ch, ' ');
  EXPECT_EQ(t.screen.cell(8, 27).ch, 'x');
  printCentred(t.ui, 9, "");
  EXPECT_EQ(t.screen.cursorColumn(), 40);
  EXPECT_FALSE(t.screen.cursorVisible());
}

TEST(ScreenOps, NumberTemplates) {
  struct Case {
    const char* templ;
    const char* number;
    const char* shown;
  };
  // The number goes right-aligned into the # places, without its own leading blanks, and an empty
  // one counts as 0. So "7" in "[##]" gives "[ 7]", and " 12" in "##" gives "12".
  for (const Case& c : {Case{"###hz", "50", " 50hz"}, Case{"MC ##", "7", "MC  7"},
                        Case{"[##]", "7", "[ 7]"}, Case{"##", " 12", "12"}, Case{"##", "", " 0"},
                        Case{"Reading memory channel [##]", "61", "Reading memory channel [61]"}})
    EXPECT_EQ(formatNumber(c.templ, c.number), c.shown) << c.templ;
}

TEST(ScreenOps, AskKeyCentresAndReturnsTheColumn) {
  FakeUi t(torvekForm());
  t.screen.moveCursor(17, 1);
  t.screen.write(std::string(80, '#'));
  t.keyboard.type("qy");  // Q is refused with the error tone, Y accepted
  // The call replaces this value with the centred column: the prompt has 30 characters, so it
  // starts at 40 - 15 = 25 and its question mark stands at 54.
  int column = 80;
  EXPECT_EQ(askKey(t.ui, 17, column, true, "All data correct Y/N or eXit ?", "YyNnXx"), 'Y');
  EXPECT_EQ(column, 25);
  EXPECT_EQ(t.display.cursorRow, 17);
  EXPECT_EQ(t.display.cursorColumn, 54);
  EXPECT_TRUE(t.display.cursorVisible);
  EXPECT_EQ(t.speaker.count(100), 1);
  EXPECT_EQ(t.row(17), std::string(80, ' '));  // row blanked, then the answered prompt
}

TEST(ScreenOps, AskKeyWaitsOnTheQuestionMark) {
  FakeUi t(torvekForm());
  t.keyboard.type("n");
  EXPECT_EQ(askKeyAt(t.ui, 15, 11, true, "Exit program Y/N?", "YyNn"), 'N');
  // The prompt has 17 characters from column 11, so its question mark is at 11 + 16 = 27.
  EXPECT_EQ(t.display.cursorColumn, 27);
  EXPECT_FALSE(t.screen.cursorVisible());  // the console blanks the prompt with printAt
  FakeUi v(veltranForm());
  v.keyboard.type("n");
  askKeyAt(v.ui, 12, 20, true, "Exit program Y/N?", "YyNn");
  EXPECT_TRUE(v.screen.cursorVisible());  // the utility keeps the visibility asked for
}

TEST(ScreenOps, AskKeyTestsBothCharactersOfAnExtendedKey) {
  FakeUi t(torvekForm());
  t.keyboard.extended(scan::kF10);  // F10: 0 is refused, then 68 is the letter D
  EXPECT_EQ(askKeyAt(t.ui, 15, 11, false, "D?", "Dd"), 'D');
  EXPECT_EQ(t.speaker.count(100), 1);
}

TEST(ScreenOps, PromptEndingAtTheLastColumnBlanksNothingAfterIt) {
  FakeUi t(torvekForm());
  t.screen.moveCursor(15, 52);
  t.screen.write("Z");
  t.keyboard.type(" ");
  // From column 11, 41 characters end at column 51, just before the Z.
  const std::string prompt(41, 'p');
  askKeyAt(t.ui, 15, 11, false, prompt, " ");
  EXPECT_EQ(t.screen.cell(15, 52).ch, 'Z');
}

TEST(ScreenOps, ClearToPromptEndPastTheEndBlanksNothing) {
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    FakeUi t(*form);
    const int column = form->promptEndColumn + 1;
    t.screen.moveCursor(15, column);
    t.screen.write("Z");
    // Writing the Z moved the cursor on, so it is put back; the clear then starts one past the end
    // column and has a width of zero.
    t.screen.moveCursor(15, column);
    clearToPromptEnd(t.ui);
    EXPECT_EQ(t.screen.cell(15, column).ch, 'Z');
    EXPECT_EQ(t.screen.cursorColumn(), column);
  }
}

TEST(ScreenOps, TonesOfEachProgram) {
  FakeUi torvek(torvekForm());
  errorTone(torvek.ui);
  ASSERT_EQ(torvek.speaker.groups.size(), 1u);
  EXPECT_EQ(torvek.speaker.groups[0][0].frequency, 100);
  EXPECT_DOUBLE_EQ(torvek.speaker.groups[0][0].ticks, 0.75);
  FakeUi veltran(veltranForm());
  errorTone(veltran.ui);
  EXPECT_EQ(veltran.speaker.groups[0][0].frequency, 50);
  alertTones(veltran.ui);
  // Each call adds one group, so the alert is group 1, after the error tone in group 0.
  ASSERT_EQ(veltran.speaker.groups[1].size(), 9u);
  EXPECT_EQ(veltran.speaker.groups[1][4].frequency, 1245);
}

TEST(ScreenOps, ShowWaitPutsTheCursorBetweenTheBrackets) {
  FakeUi t(torvekForm());
  showWait(t.ui);
  EXPECT_EQ(t.at(15, 11, 8), "Wait [ ]");
  // "Wait [" takes columns 11 to 16, which puts the blank between the brackets at 17.
  EXPECT_EQ(t.screen.cursorColumn(), 17);
  EXPECT_TRUE(t.screen.cursorVisible());
}

TEST(ScreenOps, ResetRecordFormOfBothPrograms) {
  FakeUi t(torvekForm());
  resetRecordForm(t.ui);
  // The underscores show each field's width, two and seven here, and blanks clear the rest of the
  // nine places. The utility's form lies two rows higher, and its reset also blanks row 25.
  EXPECT_EQ(t.at(18, 42, 9), "__       ");
  EXPECT_EQ(t.at(22, 42, 9), "_______  ");
  FakeUi v(veltranForm());
  v.screen.moveCursor(25, 1);
  v.screen.write("x");
  resetRecordForm(v.ui);
  EXPECT_EQ(v.at(16, 42, 9), "__       ");
  EXPECT_EQ(v.at(20, 42, 9), "_______  ");
  EXPECT_EQ(v.screen.cell(25, 1).ch, ' ');
}

TEST(ScreenOps, DrawBoxSingleAndDouble) {
  FakeUi t(torvekForm());
  // The numbers are the line style, left and right columns, then top and bottom rows; style 1
  // draws single lines and 0 double. The first colour pair paints the box, the second is left set
  // for what is printed next.
  drawBox(t.ui, {1, 20, 60, 6, 17}, {colour::kBrightWhite, colour::kRed},
          {colour::kLightCyan, colour::kBlack});
  EXPECT_EQ(t.at(6, 20, 3), "┌──");
  EXPECT_EQ(t.at(17, 59, 2), "─┘");
  EXPECT_EQ(t.at(10, 60, 1), "│");
  EXPECT_EQ(t.screen.cell(6, 20).attr, Attribute::make(15, 4));
  EXPECT_EQ(t.screen.colours(), Attribute::make(11, 0));
  drawBox(t.ui, {0, 15, 65, 14, 21}, {colour::kBrightWhite, colour::kBlack},
          {colour::kWhite, colour::kBlack});
  EXPECT_EQ(t.at(14, 15, 2), "╔═");
  EXPECT_EQ(t.at(21, 65, 1), "╝");
}

TEST(ScreenOps, ClearMessageAreaOfEachProgram) {
  FakeUi v(veltranForm());
  // Rows 13, 23 and 25 must be cleared, while their neighbours 12 and 24 must keep their mark.
  for (int r : {12, 13, 23, 24, 25}) {
    v.screen.moveCursor(r, 1);
    v.screen.write("x");
  }
  clearMessageArea(v.ui);
  EXPECT_EQ(v.screen.cell(12, 1).ch, 'x');
  EXPECT_EQ(v.screen.cell(13, 1).ch, ' ');
  EXPECT_EQ(v.screen.cell(23, 1).ch, ' ');
  EXPECT_EQ(v.screen.cell(24, 1).ch, 'x');
  EXPECT_EQ(v.screen.cell(25, 1).ch, ' ');
}

}  // namespace
}  // namespace paragon
