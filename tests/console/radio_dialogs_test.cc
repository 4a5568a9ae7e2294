#include "console/radio_dialogs.h"

#include <gtest/gtest.h>

#include "console/channel_prompt.h"
#include "console/console_fixture.h"
#include "console/console_keys.h"
#include "support/status_texts_of.h"

namespace paragon::console {
namespace {

using testing::ScriptExhausted;

constexpr std::uint8_t kCtrlD = ctrl('D'), kCtrlE = ctrl('E'), kCtrlL = ctrl('L'),
                       kCtrlR = ctrl('R'), kCtrlS = ctrl('S'), kCtrlU = ctrl('U');
constexpr std::uint8_t kAltL = alt('L'), kAltM = alt('M'), kIns = scan::kIns;
constexpr int kErrorTone = 100;

struct DialogFixture : ConsoleFixture {
  sim::RadioClockReading radioStart{12, 21, 9, 5, 7};
  // Started against a fresh radio, with a first status on the panel; the wire then starts
  // empty.
  void begin(bool verify, int displayPresses = 0) {
    radio = sim::RadioModel{[this] { return t.clock.now; }, radioStart};
    startedWithVerify(verify);
    for (int i = 0; i < displayPresses; ++i) radio.receive('B');
    refreshPanel(c);
    wire.clear();
  }
  // Runs a key of the console until it is done or the typed keys run out.
  bool press(std::uint8_t key, bool extended = false) {
    return testing::runScript(
        [&] { extended ? dispatchExtendedKey(c, key) : dispatchKey(c, static_cast<char>(key)); });
  }
};

TEST_F(DialogFixture, ChannelPrompt) {
  struct Case {
    const char* what;
    bool verify;
    const char* keys;
    const char* channel;
    bool escaped;
    const char* wire;
    int tones;
  };
  const std::vector<Case> cases = {
      {"two digits", false, "07\r", "07", false, "", 0},
      {"one digit gets its zero", false, "5\r", "05", false, "", 0},
      {"a blank before the digit is no part of it", false, " 5\r", "05", false, "", 0},
      {"an untouched field is 00", false, "\r", "00", false, "", 0},
      {"62 is refused and asked again", false, "62\r3\r", "03", false, "", 1},
      {"Esc with an empty field sends the clear key", false, "\x1b", "00", true, "=", 0},
      {"Esc with 99 is refused first", false, "99\x1b\x1b", "00", true, "=", 1},
      {"confirmed", true, "7\ry", "07", false, "", 0},
      {"N asks again", true, "7\rn3\ry", "03", false, "", 0},
      {"Esc at the question sends nothing", true, "7\r\x1b", "07", true, "", 0},
  };
  for (const auto& k : cases) {
    begin(k.verify);
    t.speaker.groups.clear();
    t.keyboard.type(k.keys);
    const ChannelAnswer a = askChannel(c, "Recall memory");
    EXPECT_EQ(a.channel, k.channel) << k.what;
    EXPECT_EQ(a.code == ExitCode::Esc, k.escaped) << k.what;
    EXPECT_EQ(wire, k.wire) << k.what;
    EXPECT_EQ(t.speaker.count(kErrorTone), k.tones) << k.what;
  }
  // The field covers the question mark and the column after it; the question follows.
  begin(true);
  t.keyboard.type("7\r");
  EXPECT_THROW(askChannel(c, "Recall memory"), ScriptExhausted);
  EXPECT_EQ(t.at(15, 11, 23), "Recall memory (00-61):0");
  EXPECT_EQ(t.at(15, 33, 2), "07");
  EXPECT_EQ(t.at(15, 36, 4), "Y/N?");
}

TEST_F(DialogFixture, ChannelCommandsSendTheirSequences) {
  struct Case {
    std::uint8_t key;
    bool extended;
    const char* keys;
    const char* wire;
  };
  const std::vector<Case> cases = {
      // Each ends with CLEAR: a key of it lost on the line leaves no entry open.
      {kCtrlR, false, "07\r", ":07;="}, {kCtrlL, false, "07\r", ":07;="},
      {kAltL, true, "07\r", ":07D="},   {kAltM, true, "61\r", ":61XD="},
      {kCtrlS, false, "12\r", "<12="},
  };
  for (const auto& k : cases) {
    begin(false);
    t.keyboard.type(k.keys);
    const double start = t.clock.now;
    ASSERT_TRUE(press(k.key, k.extended));
    EXPECT_EQ(wire, k.wire) << int(k.key);
    // fastDelay between each two characters; the pause after the last is the caller's.
    const auto gaps = static_cast<double>(std::string_view(k.wire).size() - 1);
    EXPECT_NEAR(t.clock.now - start, gaps * 0.477, 1e-3) << int(k.key);
  }
  // The store prompt quotes six characters of the frequency shown.
  begin(false);
  radio.receive('F');  // VFO B, 07.150
  refreshPanel(c);
  EXPECT_FALSE(press(kCtrlS));
  EXPECT_EQ(t.at(15, 11, 32), "Channel for 07.150 MHz. (00-61):");
}

TEST_F(DialogFixture, DateDialogStepsMonthAndDay) {
  radioStart = {3, 20, 9, 5, 7};
  struct Case {
    const char* keys;
    std::string steps;  // after the display selection
  };
  for (const Case& k :
       {Case{"y5\r2\r", ";ZZ@" + std::string(18, 'Y') + "@"}, Case{"y3\r25\r", ";@ZZZZZ@"}}) {
    begin(false, 2);  // the radio shows the time
    t.keyboard.type(k.keys);
    const double start = t.clock.now;
    ASSERT_TRUE(press(kCtrlD));
    EXPECT_EQ(wire, "\\BBX" + k.steps) << k.keys;
    // B, B, X, ";" and the first "@" take fastDelay; every step and the last "@" half as long
    // again.
    const auto slow = static_cast<double>(k.steps.size() - 2);
    EXPECT_NEAR(t.clock.now - start, 5 * 0.477 + slow * 1.5 * 0.477, 1e-3) << k.keys;
    EXPECT_EQ(t.at(15, 11, 8), "SELECT:?");
  }
  const sim::RadioClockReading now = radio.clock();
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 25);
}

TEST_F(DialogFixture, DateDialogQuestionsAndRanges) {
  radioStart = {3, 20, 9, 5, 7};
  begin(false);
  EXPECT_FALSE(press(kCtrlD));  // asked whatever the verify flag says
  EXPECT_EQ(t.at(15, 11, 26), "DATE: 20 Mar   Change Y/N?");
  struct Case {
    const char* keys;
    int tones;
    const char* wire;
  };
  // A day the month does not have is refused and asked again, as any number out of range; 29
  // February may be (the year is not known).
  for (const Case& k :
       {Case{"n", 0, ""}, Case{"y13\r0\r\x1b", 2, "\\"}, Case{"y1\r32\r\x1b", 1, "\\"},
        Case{"y\x1b", 0, "\\"}, Case{"y2\r30\r\x1b", 1, "\\"}, Case{"y2\r31\r\x1b", 1, "\\"},
        Case{"y4\r31\r\x1b", 1, "\\"}, Case{"y6\r31\r\x1b", 1, "\\"}, Case{"y9\r31\r\x1b", 1, "\\"},
        Case{"y11\r31\r\x1b", 1, "\\"}}) {
    begin(false);
    t.speaker.groups.clear();
    t.keyboard.type(k.keys);
    ASSERT_TRUE(press(kCtrlD)) << k.keys;
    EXPECT_EQ(t.speaker.count(kErrorTone), k.tones) << k.keys;
    EXPECT_EQ(wire, k.wire) << k.keys;
    EXPECT_EQ(t.at(15, 11, 8), "SELECT:?") << k.keys;
  }
  begin(false);
  t.keyboard.type("y2\r29\r");
  ASSERT_TRUE(press(kCtrlD));
  EXPECT_EQ(wire.substr(wire.find(';')), ";Y@" + std::string(9, 'Z') + "@");  // 20 Mar to 29 Feb
  // With verify on, N at "OK Y/N?" asks for the date again.
  begin(true);
  t.keyboard.type("y4\r1\rn");
  EXPECT_FALSE(press(kCtrlD));
  EXPECT_EQ(t.at(15, 11, 25), "DATE: Month [  ] Day [  ]");
}

TEST_F(DialogFixture, TimeDialog) {
  struct Case {
    int displayPresses;
    const char* keys;
    const char* wire;
    int tones;
    int hour, minute;  // the radio's clock afterwards
  };
  for (const Case& k :
       {Case{0, "7\r5\r", "\\BBX;;0705", 0, 7, 5}, Case{0, "\r5\r", "\\BBX;;0005", 0, 0, 5},
        Case{1, "24\r23\r60\r59\r", "\\BX;;2359", 2, 23, 59}, Case{2, "12\r\x1b", "\\", 0, 9, 5}}) {
    begin(false, k.displayPresses);
    t.speaker.groups.clear();
    t.keyboard.type(k.keys);
    ASSERT_TRUE(press(kCtrlU)) << k.keys;
    EXPECT_EQ(wire, k.wire) << k.keys;
    EXPECT_EQ(t.speaker.count(kErrorTone), k.tones) << k.keys;
    EXPECT_EQ(radio.clock().hours, k.hour) << k.keys;
    EXPECT_EQ(radio.clock().minutes, k.minute) << k.keys;
  }
  begin(true);
  EXPECT_FALSE(press(kCtrlU));
  EXPECT_EQ(t.at(15, 11, 22), "TIME: 9:05 Change Y/N?");
}

TEST_F(DialogFixture, AlphaTagDialog) {
  sim::Memory used;
  used.used = true;
  struct Case {
    int displayPresses;
    const char* keys;
    const char* wire;
  };
  for (const Case& k :
       {Case{0, "cq dx\r07\r", "\\@N?GOAGG07"}, Case{2, "cq dx\r07\r", "\\B@N?GOAGG07"},
        Case{1, "cq dx\r07\r", "\\BB@N?GOAGG07"}, Case{0, "\x1b", "\\@="},
        Case{0, "cq\r\x1b", "\\@N?GGGGG="}}) {
    begin(false, k.displayPresses);
    radio.setMemory(7, used);
    t.keyboard.type(k.keys);
    ASSERT_TRUE(press(kCtrlE)) << k.keys;
    EXPECT_EQ(wire, k.wire) << k.keys;
    EXPECT_EQ(radio.memory(7).tag, std::string_view(k.wire).ends_with("07") ? "CQ DX  " : "       ")
        << k.keys;
  }
  // With verify on: the present tag is asked about, and N sends nothing.
  begin(true);
  t.keyboard.type("n");
  ASSERT_TRUE(press(kCtrlE));
  EXPECT_EQ(wire, "");
  begin(true);
  EXPECT_FALSE(press(kCtrlE));
  EXPECT_EQ(t.at(15, 11, 34), "Present tag: \"EMPTY  \" Change Y/N?");
  // A channel shown takes the tag at once: no channel is asked for.
  begin(false);
  radio.setMemory(7, used);
  radio.receive(':');
  radio.receive('0');
  radio.receive('7');
  radio.receive(';');
  wire.clear();
  t.keyboard.type("net\r");
  ASSERT_TRUE(press(kCtrlE));
  EXPECT_EQ(wire, "\\@BPEGGGG");
  EXPECT_EQ(radio.memory(7).tag, "NET    ");
}

TEST_F(DialogFixture, FrequencyDialog) {
  struct Case {
    bool verify;
    const char* keys;
    const char* wire;
    int tones;
  };
  for (const Case& k :
       {Case{false, "7.125\r", "07W125@", 0}, Case{false, "30\r\x1b", "", 1},
        Case{false, "014.2\r", "14W200@", 0}, Case{false, "001.5\r", "01W500@", 0},
        Case{true, "7.125\ry", "07W125@", 0}, Case{true, "7.125\rn14.25\ry", "14W250@", 0},
        Case{true, "7.125\r\x1b", "", 0},
        // More than one point is no frequency: refused and asked again, nothing sent.
        Case{false, "1.4.2\r7.1\r", "07W100@", 1}}) {
    begin(k.verify);
    t.speaker.groups.clear();
    t.keyboard.type(k.keys);
    ASSERT_TRUE(press(kIns, true)) << k.keys;
    EXPECT_EQ(wire, k.wire) << k.keys;
    EXPECT_EQ(t.speaker.count(kErrorTone), k.tones) << k.keys;
  }
  // The empty line between the digits and "@": the radio takes the point as "W".
  begin(false);
  const std::size_t before = port->all().size();
  t.keyboard.type("7.125\r");
  ASSERT_TRUE(press(kIns, true));
  EXPECT_EQ(port->all().substr(before), "0\r7\rW\r1\r2\r5\r\r@\r");
  refreshPanel(c);
  EXPECT_EQ(frequencyText(c.status), "07.125.00");
  begin(true);
  t.keyboard.type("7.125\r");
  EXPECT_FALSE(press(kIns, true));
  EXPECT_EQ(t.at(15, 11, 35), "Change Frequency to 07.125 MHz Y/N?");
}

// A refused entry says why on the message area's first row, beside the tone, until the next key.
TEST_F(DialogFixture, ARefusalSaysWhy) {
  struct Case {
    std::uint8_t key;
    bool extended;
    const char* keys;
    const char* reason;
  };
  for (const Case& k : {Case{kCtrlR, false, "62\r", "channels are 00 to 61"},
                        Case{kCtrlD, false, "y13\r", "months are 1 to 12"},
                        Case{kCtrlD, false, "y2\r30\r", "the days of month 02 are 1 to 29"},
                        Case{kCtrlU, false, "24\r", "hours are 0 to 23"},
                        Case{kIns, true, "30\r", "frequencies are 0.1 to 29.999 MHz"},
                        Case{kIns, true, "1.4.2\r", "a frequency has one point at most"}}) {
    begin(false);
    t.keyboard.waits.clear();
    t.keyboard.type(k.keys);
    EXPECT_FALSE(press(k.key, k.extended)) << k.keys;  // waits for the entry again
    EXPECT_EQ(t.row(17).substr(0, std::string_view(k.reason).size()), k.reason) << k.keys;
    EXPECT_TRUE(t.keyboard.waits.back().shows(k.reason)) << k.keys;
  }
  // The next key takes the reason away.
  begin(false);
  t.keyboard.type("62\r5");
  EXPECT_FALSE(press(kCtrlR));
  EXPECT_EQ(t.row(17), std::string(80, ' '));
}

TEST_F(DialogFixture, EraseAllFromTheConsole) {
  begin(true);
  t.keyboard.type("yy");
  ASSERT_TRUE(press(26));
  // CLEAR and the first status, then each channel shown and its status, and the scratch pad
  // (nothing showed a channel in use to prove the free ones by): the fresh radio holds no
  // memory to erase.
  EXPECT_EQ(wire.size(), 2u + 62u * 4u + 3u);
  EXPECT_EQ(t.at(15, 11, 27), "Erasing memory channel [61]");
}

}  // namespace
}  // namespace paragon::console
