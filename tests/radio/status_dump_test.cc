/*
 * Checks how the radio's 30-byte status dump becomes a DecodedStatus and then the texts the two
 * programs show. baseDump gives one known dump, and decodeWith changes single bytes of it and
 * decodes into a fresh status, so a table row names just the bytes that matter to it. Other tests
 * decode twice into one status, because the mode text can carry over from the decode before. Where
 * console and utility differ, the form's statusDecoding selects the behaviour.
 */
#include "radio/status_dump.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/torvek_form.h"
#include "support/status_texts_of.h"
#include "utility/veltran_form.h"

namespace paragon {
namespace {

// VFO A 14.250.00 USB 2.4, channel none, step 0, offset +00.60, tag blank, 21 Dec 09:05:07.
StatusDump baseDump() {
  StatusDump d;
  // Bytes 1 to 7 hold one frequency digit each, 8 the mode, 9 the filter, 10 the display flags, 12
  // the channel and 13 the step. Byte 14 is the offset's direction, 15 to 18 its digits, 19 to 25
  // the tag, and 26 to 30 the month, day, hour, minute and second, whose hex digits read as
  // decimal ones.
  const std::array<std::uint8_t, 30> bytes = {
      1, 4, 2, 5,   0,   0,   0,   0x04, 0x40, 0x08, 0,    0x63, 0,    0,    0,
      0, 6, 0, ' ', ' ', ' ', ' ', ' ',  ' ',  ' ',  0x12, 0x21, 0x09, 0x05, 0x07};
  d.bytes = bytes;
  return d;
}

DecodedStatus decodeWith(const std::vector<std::pair<int, std::uint8_t>>& changes) {
  StatusDump d = baseDump();
  // Places count from 1, so they must lie in 1 to 30; a 0 would wrap to a huge index.
  for (auto [n, v] : changes) d.bytes[static_cast<std::size_t>(n - 1)] = v;
  DecodedStatus s;
  decodeStatus(d, s);
  return s;
}

TEST(StatusDump, DecodesTheBaseDump) {
  const DecodedStatus s = decodeWith({});
  EXPECT_EQ(s.frequency, 1425000);
  // The decoded frequency counts tens of hertz: digits 1, 4, 2, 5, 0, 0, 0 make 1425000, ten times
  // that in hertz.
  EXPECT_EQ(frequencyHz(s), 14250000);
  EXPECT_EQ(s.vfo, Vfo::A);
  EXPECT_EQ(s.mode, findMode("USB "));
  EXPECT_EQ(s.filter, findFilter("2.4"));
  EXPECT_EQ(s.display, ClockDisplay::Tag);
  EXPECT_EQ(s.month.value(), 12);
  EXPECT_EQ(s.day.value(), 21);
  EXPECT_EQ(s.hour.value(), 9);
  EXPECT_EQ(frequencyText(s), "14.250.00");
  EXPECT_EQ(splitText(s), " NUL ");
  // The digits 00.60 are in the dump, but display byte 0x08 lacks the 0x20 that the offset cases
  // carry, so six blanks are shown.
  EXPECT_EQ(offsetText(s), "      ");
  EXPECT_EQ(offsetUseText(s), " NUL ");
  EXPECT_EQ(displayText(s.display), " TAG ");
  // 0x63 stands for no channel, yet the text still gives its digits.
  EXPECT_EQ(channelText(s), "63");
  EXPECT_EQ(modeText(s), "USB ");
  EXPECT_EQ(speedText(s), "SLOW");
  EXPECT_EQ(filterText(s), "2.4");
  EXPECT_EQ(stepText(s), "10");
  EXPECT_EQ(shownDate(s), "21 Dec  ");
  EXPECT_EQ(clockText(s), "9:05:07 ");
}

TEST(StatusDump, FieldCases) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::uint8_t>> changes;
    std::function<std::string(const DecodedStatus&)> text;
    const char* expected;
  };
  // In the display byte 0x08 goes with VFO A, 0x04 with VFO B, 0x02 with split, 0x20 with an
  // offset, 0x40 with TIME and 0x80 with DATE; without the last two it is TAG. So 0x46 is 0x40 +
  // 0x04 + 0x02: TIME, VFO B, split. In the mode byte 0x80 means FAST: 0x81 is TUNE at FAST, 0x01
  // TUNE at SLOW.
  const std::vector<Case> cases = {
      {"display 0x28: offset, TAG, VFO A", {{10, 0x28}}, offsetText, "+00.60"},
      {"display 0x28 display", {{10, 0x28}}, shownDisplay, " TAG "},
      {"display 0x28 VFO", {{10, 0x28}}, vfoName, "A"},
      {"display 0x28 split", {{10, 0x28}}, splitText, " NUL "},
      {"display 0x28 RX", {{10, 0x28}}, offsetUseText, " RX  "},
      {"display 0x0A: split, VFO A", {{10, 0x0A}}, splitText, "SPLIT"},
      {"display 0x0A: no offset", {{10, 0x0A}}, offsetText, "      "},
      {"display 0x0A: VFO A", {{10, 0x0A}}, vfoName, "A"},
      {"display 0x46: TIME, VFO B split", {{10, 0x46}}, shownDisplay, "TIME"},
      {"display 0x46 VFO", {{10, 0x46}}, vfoName, "B"},
      {"display 0x46 split", {{10, 0x46}}, splitText, "SPLIT"},
      {"display 0x88: DATE", {{10, 0x88}}, shownDisplay, "DATE"},
      {"display 0xA8: DATE and offset", {{10, 0xA8}}, offsetText, "+00.60"},
      {"display 0x68: TIME and offset", {{10, 0x68}}, shownDisplay, "TIME"},
      {"display 0x24: VFO B", {{10, 0x24}}, vfoName, "B"},
      {"TX offset", {{10, 0x28}, {9, 0x42}}, offsetUseText, " TX  "},
      {"minus offset",
       {{10, 0x28}, {14, 2}, {15, 1}, {16, 2}, {17, 3}, {18, 4}},
       offsetText,
       "-12.34"},
      {"offset direction 1 is plus", {{10, 0x28}, {14, 1}}, offsetText, "+00.60"},
      {"mode 0x81 TUNE", {{8, 0x81}}, modeText, "TUNE"},
      {"mode 0x81 FAST", {{8, 0x81}}, speedText, "FAST"},
      {"mode 0x01 SLOW", {{8, 0x01}}, speedText, "SLOW"},
      {"mode 0x03 keeps the mode", {{8, 0x03}}, modeText, ""},
      {"mode 0xC0 RTTY", {{8, 0xC0}}, modeText, "RTTY"},
      {"mode 0xC0 FAST", {{8, 0xC0}}, speedText, "FAST"},
      {"mode 0x90 AM", {{8, 0x90}}, modeText, "AM  "},
      {"mode 0x20 FM", {{8, 0x20}}, modeText, "FM  "},
      {"filter 0x08", {{9, 0x08}}, filterText, ".25"},
      {"filter 0x80", {{9, 0x80}}, filterText, "6.0"},
      {"filter 0x30", {{9, 0x30}}, filterText, "2.5"},
      {"filter 0x10", {{9, 0x10}}, filterText, ".50"},
      {"filter 0x22", {{9, 0x22}}, filterText, "1.8"},
      {"channel 0x07", {{12, 0x07}}, channelText, "7"},
      {"channel 0x61", {{12, 0x61}}, channelText, "61"},
      {"step 3", {{13, 3}}, stepText, "100"},
      {"step 9", {{13, 9}}, stepText, "500"},
      {"hours 0x23", {{28, 0x23}}, hourText, "23"},
      {"day 0x31", {{27, 0x31}}, shownDate, "31 Dec  "},
      {"month 0x12 falls back to Dec", {{26, 0x12}, {27, 0x05}}, shownDate, "05 Dec  "},
      {"month 0x00 falls back to Dec", {{26, 0x00}}, shownDate, "21 Dec  "},
      {"month 4", {{26, 0x04}}, shownDate, "21 April"},
      {"month 0x10 is October", {{26, 0x10}}, shownDate, "21 Oct  "},
      {"a frequency byte above 9 gives its first digit", {{1, 12}}, frequencyText, "14.250.00"},
  };
  // A frequency byte of 12 contributes just its first digit, 1, so that row gives the same text as
  // the base dump.
  for (const auto& c : cases) EXPECT_EQ(c.text(decodeWith(c.changes)), c.expected) << c.what;
}

TEST(StatusDump, ModeTextKeepsItsLastValue) {
  StatusDump d = baseDump();
  // One status serves all the decodes here; a fresh one would give an empty text for 0x03, as in
  // the field cases.
  DecodedStatus s;
  decodeStatus(d, s);
  // Index 7 is byte 8. The value 0x03 names no mode, so the text of the decode before stays.
  d.bytes[7] = 0x03;
  decodeStatus(d, s);
  EXPECT_EQ(modeText(s), "USB ");
  d.bytes[7] = 0x01;
  decodeStatus(d, s);
  EXPECT_EQ(modeText(s), "TUNE");
  // TUNE exists as a text only; the typed mode is null, so callers must test it before use.
  EXPECT_EQ(s.mode, nullptr);
  d.bytes[7] = 0x03;
  decodeStatus(d, s);
  EXPECT_EQ(modeText(s), "TUNE");
}

// The decoder reads the date every time (the console keeps the one it has drawn itself); the
// utility reads months written "01" to "09" too.
TEST(StatusDump, TheDateIsDecodedEveryTime) {
  StatusDump d = baseDump();
  DecodedStatus s;
  decodeStatus(d, s);
  // Index 25 is byte 26, the month; the day byte still holds 0x21.
  d.bytes[25] = 0x04;
  decodeStatus(d, s);
  EXPECT_EQ(shownDate(s), "21 April");
  EXPECT_EQ(dateText(s, veltranForm().statusDecoding), "21 April");
}

TEST(StatusDump, TypedChannelSplitAndOffset) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::uint8_t>> bytes;
    int channel;
    bool split;
    OffsetSide offset;
  };
  // A channel byte is read by its hex digits, so 0x61 is 61 and not 97, and 0x1A, with a digit
  // above 9, is unreadable. The rows for split and offset expect kNoChannel because the base dump
  // holds 0x63 there.
  const std::vector<Case> cases = {
      {"channel 0x07", {{12, 0x07}}, 7, false, OffsetSide::None},
      {"channel 0x61", {{12, 0x61}}, 61, false, OffsetSide::None},
      {"the scratch pad", {{12, 0x62}}, kScratchPadChannel, false, OffsetSide::None},
      {"no channel", {{12, 0x63}}, kNoChannel, false, OffsetSide::None},
      {"a byte that is no channel", {{12, 0x1A}}, kUnreadableChannel, false, OffsetSide::None},
      {"split", {{10, 0x0A}}, kNoChannel, true, OffsetSide::None},
      {"offset plus", {{10, 0x28}, {14, 1}}, kNoChannel, false, OffsetSide::Plus},
      {"offset minus", {{10, 0x28}, {14, 2}}, kNoChannel, false, OffsetSide::Minus},
  };
  for (const auto& c : cases) {
    const DecodedStatus s = decodeWith(c.bytes);
    EXPECT_EQ(s.channel, c.channel) << c.what;
    EXPECT_EQ(s.split, c.split) << c.what;
    EXPECT_EQ(s.offset, c.offset) << c.what;
  }
}

// Without a channel the console shows no tag; the scratch pad's is marked " PAD ". The
// utility shows the tag bytes as they come.
TEST(StatusDump, TheConsoleBlanksOrMarksTheTagByItsChannel) {
  const StatusDecoding& console = torvekForm().statusDecoding;
  const StatusDecoding& utility = veltranForm().statusDecoding;
  EXPECT_EQ(tagText(decodeWith({{12, 0x63}, {19, 'C'}, {20, 'Q'}}), console), "       ");
  // Seven characters, the same width as an ordinary tag, so the mark covers the whole field.
  EXPECT_EQ(tagText(decodeWith({{12, 0x62}, {19, 'C'}, {20, 'Q'}}), console), " \xfb PAD ");
  EXPECT_EQ(tagText(decodeWith({{12, 0x62}, {19, 'C'}, {20, 'Q'}}), utility), "CQ     ");
  EXPECT_EQ(tagText(decodeWith({{12, 0x05}, {19, 'C'}, {20, 'Q'}}), console), "CQ     ");
}

TEST(StatusDump, DisplaySelectionStepsRound) {
  // Each B moves the display one step round the ring Tag, Date, Time and back to Tag: Tag to Time
  // takes two, Time to Tag one.
  EXPECT_EQ(displaySelection(ClockDisplay::Tag, ClockDisplay::Tag), "");
  EXPECT_EQ(displaySelection(ClockDisplay::Tag, ClockDisplay::Time), "BB");
  EXPECT_EQ(displaySelection(ClockDisplay::Time, ClockDisplay::Tag), "B");
  EXPECT_EQ(displaySelection(ClockDisplay::Date, ClockDisplay::Tag), "BB");
}

TEST(StatusDump, MonthNames) {
  EXPECT_EQ(monthName("1", "05"), "05 Jan  ");
  EXPECT_EQ(monthName("9", "05"), "05 Sep  ");
  EXPECT_EQ(monthName("11", "05"), "05 Nov  ");
  // A month with a leading zero matches no name and falls to Dec unless the third argument admits
  // it.
  EXPECT_EQ(monthName("01", "05"), "05 Dec  ");
  EXPECT_EQ(monthName("01", "05", true), "05 Jan  ");
  EXPECT_EQ(monthName("09", "05", true), "05 Sep  ");
  // No leading zero is added, which is why the channel byte 0x07 shows as "7".
  EXPECT_EQ(hexText(5), "5");
  EXPECT_EQ(hexText(129), "81");
}

}  // namespace
}  // namespace paragon
