/*
 * Checks a text screen of 25 rows by 80 columns, both counted from 1, by reading back its cells,
 * text and cursor, and the colour numbers that go with it.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/colours.h"

namespace paragon {
namespace {

TEST(TextScreen, WritesInCurrentColoursAndDumpsAsText) {
  TextScreen s;
  s.setColours(14, 4);
  s.moveCursor(2, 79);
  s.write("ABC");  // runs on to the next row
  EXPECT_EQ(s.cell(2, 79).ch, 'A');
  EXPECT_EQ(s.cell(3, 1).ch, 'C');
  EXPECT_EQ(s.cell(2, 80).attr.foreground(), 14);
  EXPECT_EQ(s.cell(2, 80).attr.background(), 4);
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorColumn(), 2);
  const std::string dump = s.dump();
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  EXPECT_EQ(s.rowText(2).substr(78), "AB");
}

TEST(TextScreen, ColourThirtyIsBlinkingYellow) {
  // 30 is 16 + 14: the 16 asks for blinking, the 14 is the foreground.
  const Attribute a = Attribute::make(30, 0);
  EXPECT_EQ(a.foreground(), 14);
  EXPECT_TRUE(a.blink());
  EXPECT_FALSE(Attribute::make(14, 0).blink());
}

TEST(TextScreen, PrintLineScrollsOnlyTheTextRegion) {
  TextScreen s;
  s.moveCursor(1, 1);
  s.write("top");
  s.setTextRegion(17, 19);
  // Each printed line leaves a free row below it, so three rows end up showing the last two of the
  // four lines.
  for (const char* line : {"one", "two", "three", "four"}) s.printLine(line);
  EXPECT_EQ(s.text(17, 1, 5), "three");
  EXPECT_EQ(s.text(18, 1, 4), "four");
  EXPECT_EQ(s.text(19, 1, 5), "     ");
  EXPECT_EQ(s.text(1, 1, 3), "top");
}

TEST(TextScreen, RevisionOnlyMovesOnChange) {
  TextScreen s;
  s.moveCursor(5, 5);
  s.write("x");
  const auto r = s.revision();
  EXPECT_EQ(s.revision(), r);
  s.moveCursor(5, 5);
  EXPECT_NE(s.revision(), r);
}

TEST(Colours, DosNumbersMapOntoAnsi) {
  struct Case {
    int dos, ansi;
  };
  // Blue (1) and red (4) trade places while green (2) and bright (8) stay: 6 = 4 + 2 becomes 1 + 2
  // = 3.
  for (const Case& c :
       {Case{0, 0}, Case{1, 4}, Case{2, 2}, Case{3, 6}, Case{4, 1}, Case{5, 5}, Case{6, 3},
        Case{7, 7}, Case{8, 8}, Case{9, 12}, Case{11, 14}, Case{12, 9}, Case{14, 11}, Case{15, 15}})
    EXPECT_EQ(dosToAnsiColour(c.dos), c.ansi) << c.dos;
}

}  // namespace
}  // namespace paragon
