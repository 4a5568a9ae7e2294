// What a DX-cluster node sends, read: spot lines of both forms and what is no spot, the node's
// bytes as text (telnet, BEL, ANSI, long lines), its prompts, and the spots kept.
#include "network/dx_spots.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

TEST(DxSpots, SpotLinesOfBothFormsAndWhatIsNoSpot) {
  const struct {
    const char* line;
    long long hz;  // 0: no spot
    const char* call;
    const char* spotter;
    const char* comment;
    const char* time;
  } cases[] = {
      {"DX de W3OA-#:    14029.0  VU2TMP       CW 8 dB 27 WPM CQ              1658Z", 14'029'000,
       "VU2TMP", "W3OA-#", "CW 8 dB 27 WPM CQ", "1658Z"},
      {"DX de DL1ABC:     7074.0  k1abc        FT8 -12 dB                     0912Z JO62",
       7'074'000, "K1ABC", "DL1ABC", "FT8 -12 dB", "0912Z"},
      {"DX de G4XYZ:     3700.5  3B8CF                                       2301Z", 3'700'500,
       "3B8CF", "G4XYZ", "", "2301Z"},
      {"   14029.0  VU2TMP       5-Jan-2027 1658Z  CW 8 dB 27 WPM CQ          <W3OA-#>", 14'029'000,
       "VU2TMP", "W3OA-#", "CW 8 dB 27 WPM CQ", "1658Z"},
      {"28074.0  PY2ABC  5-Jan-2027 1201Z  <EA4XX>", 28'074'000, "PY2ABC", "EA4XX", "", "1201Z"},
      // Not spots: a frequency outside the radio, a call that is none, announcements, junk.
      {"DX de W3OA-#:    50313.0  VU2TMP  FT8  1658Z", 0, "", "", "", ""},
      {"DX de W3OA-#:       90.0  VU2TMP  CW  1658Z", 0, "", "", "", ""},
      {"DX de W3OA-#:    14029.0  <b>hi</b>  CW  1658Z", 0, "", "", "", ""},
      {"DX de W3OA-#:    14,029  VU2TMP  CW  1658Z", 0, "", "", "", ""},
      {"To ALL de W1AW: the bulletin", 0, "", "", "", ""},
      {"WWV de VE7CC <18Z> :   SFI=150, A=5, K=1", 0, "", "", "", ""},
      {"W1AW de DXC  5-Jan-2027 1659Z dxspider >", 0, "", "", "", ""},
      {"", 0, "", "", "", ""},
  };
  for (const auto& c : cases) {
    const auto spot = readSpotLine(c.line);
    if (c.hz == 0) {
      EXPECT_FALSE(spot) << c.line;
      continue;
    }
    ASSERT_TRUE(spot) << c.line;
    EXPECT_EQ(spot->hz, c.hz) << c.line;
    EXPECT_EQ(spot->call, c.call) << c.line;
    EXPECT_EQ(spot->spotter, c.spotter) << c.line;
    EXPECT_EQ(spot->comment, c.comment) << c.line;
    EXPECT_EQ(spot->time, c.time) << c.line;
  }
}

TEST(DxSpots, TheNodesBytesAsTextLines) {
  NodeText text;
  std::string replies;
  // Telnet asks (DO ECHO, WILL SGA, a subnegotiation), a BEL, colours and a cursor move, CR LF.
  const std::string bytes = std::string("\xff\xfd\x01\xff\xfb\x03\xff\xfa\x18\x01\xff\xf0", 12) +
                            "Hello\x07 \x1b[1;33mW1AW\x1b[0m\x1b[2J\r\nsecond\r\nlogin: ";
  const auto lines = text.feed(bytes, replies);
  EXPECT_EQ(lines, (std::vector<std::string>{"Hello W1AW", "second"}));
  EXPECT_EQ(replies, std::string("\xff\xfc\x01\xff\xfe\x03", 6));  // WONT ECHO, DONT SGA
  EXPECT_EQ(text.partial(), "login: ");
  // A line of 5000 bytes is dropped whole, and the next is read.
  replies.clear();
  const auto after = text.feed("\n" + std::string(5000, 'x') + "\nnext\n", replies);
  EXPECT_EQ(after, (std::vector<std::string>{"login: ", "next"}));
  EXPECT_EQ(text.tooLong(), 1u);
  // A line split across reads, and telnet's doubled 255 as the byte itself.
  EXPECT_TRUE(text.feed("DX de W3", replies).empty());
  EXPECT_EQ(text.feed("OA: x\xff\xff\n", replies), (std::vector<std::string>{"DX de W3OA: x\xff"}));
}

TEST(DxSpots, ThePromptsThatAskForTheCall) {
  for (const char* yes :
       {"login: ", "Please enter your call: ", "Callsign:", "LOGIN:", "Your call?"})
    EXPECT_TRUE(asksForCall(yes)) << yes;
  for (const char* no : {"Hello W1AW", "login", "DX de W3OA-#:", "logins today: 5"})
    EXPECT_FALSE(asksForCall(no)) << no;
}

TEST(DxSpots, TheBookKeepsTheLastHalfHourOneSpotPerCallAndFrequency) {
  SpotBook book;
  const auto spot = [](long long hz, const char* call, double ms) {
    return DxSpot{hz, call, "W3OA", "", "1658Z", ms};
  };
  EXPECT_TRUE(book.add(spot(14'029'000, "VU2TMP", 1000)));
  EXPECT_TRUE(book.add(spot(7'010'000, "VU2TMP", 2000)));
  EXPECT_FALSE(book.add(spot(14'029'050, "VU2TMP", 3000)));  // the same, to the 100 Hz
  auto now = book.current(4000);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].hz, 14'029'050);  // the newest first, the newer copy kept
  EXPECT_EQ(now[1].hz, 7'010'000);
  EXPECT_EQ(book.current(2000 + 30 * 60 * 1000 + 1).size(), 1u);
  for (int i = 0; i < 1500; ++i) book.add(spot(14'000'000 + i * 1000, "K1ABC", 5000 + i));
  EXPECT_EQ(book.current(7000).size(), SpotBook::kMostSpots);
}

}  // namespace
}  // namespace paragon
