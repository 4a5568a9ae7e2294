#include "sim/radio_model.h"

#include <gtest/gtest.h>

#include <set>

#include "console/torvek_form.h"
#include "radio/radio_link.h"
#include "radio/status_dump.h"
#include "support/temp_dir.h"

namespace paragon::sim {
namespace {

struct Sim {
  double now = 1000;
  RadioModel radio{[this] { return now; }, RadioClockReading{12, 21, 9, 5, 7}};

  // Sends each character as a line, as the programs do.
  void send(std::string_view chars) {
    for (char c : chars) {
      EXPECT_TRUE(radio.receive(static_cast<std::uint8_t>(c)).empty());
      radio.receive('\r');
    }
  }
  DecodedStatus status() {
    const std::string reply = radio.receive('\\');
    EXPECT_EQ(reply.size(), 30u);
    StatusDump d;
    std::copy(reply.begin(), reply.end(), d.bytes.begin());
    DecodedStatus s;
    decodeStatus(d, s, torvekForm());
    return s;
  }
};

TEST(RadioModel, StartsAsTheNoteSays) {
  Sim sim;
  const DecodedStatus s = sim.status();
  EXPECT_EQ(s.frequencyText, "14.250.00");
  EXPECT_EQ(s.vfoName, "A");
  EXPECT_EQ(s.modeText, "USB ");
  EXPECT_EQ(s.filterText, "2.4");
  EXPECT_EQ(s.channelText, "63");
  EXPECT_EQ(s.displayText, " TAG ");
  EXPECT_EQ(s.stepText, "10");
  EXPECT_EQ(s.dateText, "21 Dec  ");
  EXPECT_EQ(s.hourText + ":" + s.minuteText + ":" + s.secondText, "9:05:07");
}

TEST(RadioModel, EachCommandGroupShowsInTheNextDump) {
  struct Case {
    const char* what;
    const char* sent;
    std::string DecodedStatus::*field;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"TUNE", "Q", &DecodedStatus::modeText, "TUNE"},
      {"CW", "P", &DecodedStatus::modeText, "CW  "},
      {"LSB", "N", &DecodedStatus::modeText, "LSB "},
      {"AM", "M", &DecodedStatus::modeText, "AM  "},
      {"FM", "L", &DecodedStatus::modeText, "FM  "},
      {"RTTY", "XP", &DecodedStatus::modeText, "RTTY"},
      {"X then another key does nothing", "XQP", &DecodedStatus::modeText, "CW  "},
      {"6.0", "R", &DecodedStatus::filterText, "6.0"},
      {"1.8", "T", &DecodedStatus::filterText, "1.8"},
      {".50", "U", &DecodedStatus::filterText, ".50"},
      {".25", "V", &DecodedStatus::filterText, ".25"},
      {"FAST", "G", &DecodedStatus::speedText, "FAST"},
      {"FAST twice", "GG", &DecodedStatus::speedText, "SLOW"},
      {"up a step", "[", &DecodedStatus::frequencyText, "14.250.01"},
      {"down a step", "]]", &DecodedStatus::frequencyText, "14.249.98"},
      {"up 1 kHz", "Z", &DecodedStatus::frequencyText, "14.251.00"},
      {"down 1 kHz", "Y", &DecodedStatus::frequencyText, "14.249.00"},
      {"A/B", "F", &DecodedStatus::vfoName, "B"},
      {"A/B shows B's frequency", "F", &DecodedStatus::frequencyText, "07.150.00"},
      {"A=B then A/B", "EF", &DecodedStatus::frequencyText, "14.250.00"},
      {"dial lock stops tuning", "CZ", &DecodedStatus::frequencyText, "14.250.00"},
      {"DISP once", "B", &DecodedStatus::displayText, "DATE"},
      {"DISP twice", "BB", &DecodedStatus::displayText, "TIME"},
      {"DISP three times", "BBB", &DecodedStatus::displayText, " TAG "},
      {"split", "J", &DecodedStatus::splitText, "SPLIT"},
      {"split off", "JJ", &DecodedStatus::splitText, " NUL "},
      {"RX offset", "H", &DecodedStatus::rxTxText, " RX  "},
      {"RX offset shows its value", "H", &DecodedStatus::offsetText, "+00.60"},
      {"TX offset", "I", &DecodedStatus::rxTxText, " TX  "},
      {"RX then TX", "HI", &DecodedStatus::rxTxText, " TX  "},
      {"H twice", "HH", &DecodedStatus::rxTxText, " NUL "},
      {"J turns an offset off", "HJ", &DecodedStatus::rxTxText, " NUL "},
      {"J with an offset leaves split off", "HJ", &DecodedStatus::splitText, " NUL "},
      {"band up", "XZ", &DecodedStatus::frequencyText, "18.068.00"},
      {"band down", "XY", &DecodedStatus::frequencyText, "14.000.00"},
      {"frequency entry", "7W125\r@", &DecodedStatus::frequencyText, "07.125.00"},
      {"frequency entry, six characters", "14W225@", &DecodedStatus::frequencyText, "14.225.00"},
      {"whole MHz", "21@", &DecodedStatus::frequencyText, "21.000.00"},
      {"out of range is kept", "30@", &DecodedStatus::frequencyText, "14.250.00"},
      {"a mode key ends the entry and acts", "3W5L", &DecodedStatus::frequencyText, "03.500.00"},
      {"clear abandons the entry", "3W5=@", &DecodedStatus::frequencyText, "14.250.00"},
      {"voice and spot change nothing", ">?", &DecodedStatus::modeText, "USB "},
  };
  for (const auto& c : cases) {
    Sim sim;
    sim.send(c.sent);
    EXPECT_EQ(sim.status().*c.field, c.shown) << c.what;
  }
  Sim lsb;
  lsb.send("3W5L");
  EXPECT_EQ(lsb.status().modeText, "FM  ");
}

TEST(RadioModel, StatusRequestDoesNotEndAnEntry) {
  Sim sim;
  sim.send("7W1");
  sim.status();
  sim.send("5@");
  EXPECT_EQ(sim.status().frequencyText, "07.150.00");
}

TEST(RadioModel, MemoryStoredByTheLoadSequenceReadsBackWithTheReadSequence) {
  Sim sim;
  sim.send("B");  // DATE; the loader brings the display to the tag
  sim.send("BB");
  // 7.125 MHz LSB 1.8, channel 05, tag "W1 AW".
  std::string load = "7W1250NT<05@";
  for (char ch : std::string("W1 AW  ")) load.push_back(letterKey(ch));
  sim.send(load);
  EXPECT_TRUE(sim.radio.memory(5).used);
  sim.send("F");  // move away, then read channel 05 back
  sim.send(":05");
  const DecodedStatus s = sim.status();
  EXPECT_EQ(s.channelText, "5");
  EXPECT_EQ(s.frequencyText, "07.125.00");
  EXPECT_EQ(s.modeText, "LSB ");
  EXPECT_EQ(s.filterText, "1.8");
  EXPECT_EQ(s.tagText, "W1 AW  ");
  sim.send(":06");
  EXPECT_EQ(sim.status().channelText, "63");  // an empty channel
}

TEST(RadioModel, MemoryCommands) {
  Sim sim;
  sim.send("<07");
  EXPECT_EQ(sim.status().channelText, "7");
  sim.send(":07D");  // lock
  EXPECT_TRUE(sim.radio.memory(7).locked);
  sim.send(":07XD");  // clear refused while locked
  EXPECT_TRUE(sim.radio.memory(7).used);
  sim.send(":07;");  // recall unlocks
  EXPECT_FALSE(sim.radio.memory(7).locked);
  sim.send(":07XD");
  EXPECT_FALSE(sim.radio.memory(7).used);
  EXPECT_EQ(sim.status().channelText, "63");
  sim.send("<@");  // store into the lowest empty channel
  EXPECT_TRUE(sim.radio.memory(0).used);
  sim.send("<01<@");
  EXPECT_TRUE(sim.radio.memory(2).used);
  sim.send("X<");
  EXPECT_TRUE(sim.radio.memory(1).locked && sim.radio.memory(2).locked);
  sim.send("X:");
  EXPECT_FALSE(sim.radio.memory(1).locked);
  sim.send("<<");  // scratch pad
  EXPECT_EQ(sim.status().channelText, "62");
  sim.send("Z:@");  // recall the last channel used: the scratch pad
  EXPECT_EQ(sim.status().channelText, "62");
  EXPECT_EQ(sim.status().frequencyText, "14.250.00");
}

TEST(RadioModel, TagEntryForAChannelNamedAfterTheTag) {
  Sim sim;
  sim.send("<03");
  sim.send(":99");  // nothing shown now
  std::string tag = "@";
  for (char ch : std::string("NET 40 ")) tag.push_back(letterKey(ch));
  sim.send(tag + "03");
  EXPECT_EQ(sim.radio.memory(3).tag, "NET 40 ");
}

TEST(RadioModel, ClockSetting) {
  Sim sim;
  sim.send("B");  // DATE
  sim.send("X;ZZ@Y@");
  DecodedStatus s = sim.status();
  EXPECT_EQ(s.dateText, "20 Feb  ");
  sim.send("B");  // TIME
  sim.send("X;;1742");
  s = sim.status();
  EXPECT_EQ(s.hourText + ":" + s.minuteText + ":" + s.secondText, "17:42:00");
  sim.now += 65;
  s = sim.status();
  EXPECT_EQ(s.minuteText + ":" + s.secondText, "43:05");
}

TEST(RadioModel, MemoriesTextRoundTrips) {
  Sim sim;
  sim.send("P");
  sim.send("<12");
  sim.send(":12D");
  const std::string text = sim.radio.memoriesText();
  Sim other;
  other.radio.loadMemoriesText(text);
  EXPECT_TRUE(other.radio.memory(12).used);
  EXPECT_TRUE(other.radio.memory(12).locked);
  EXPECT_EQ(other.radio.memory(12).setting.mode, Mode::Cw);
  EXPECT_EQ(other.radio.memoriesText(), text);
  EXPECT_THROW(other.radio.loadMemoriesText("12 bad line\n"), std::invalid_argument);
}

// The demo's radio: some twenty channels across 160 to 10 m, every mode and filter, a few
// channels locked and a few empty between them.
TEST(RadioModel, TheDemoRadioHasMemoriesOfEveryKind) {
  Sim sim;
  sim.radio.loadMemoriesText(testing::readFile(PARAGON_DEMO_MEMORIES));
  std::set<Mode> modes;
  std::set<Filter> filters;
  int used = 0, locked = 0, gaps = 0;
  for (int ch = 0; ch < kChannels; ++ch) {
    const Memory& m = sim.radio.memory(ch);
    if (!m.used) {
      gaps += ch < 26;
      continue;
    }
    ++used;
    locked += m.locked;
    modes.insert(m.setting.mode);
    filters.insert(m.setting.filter);
    EXPECT_GE(m.setting.frequency, 180000) << ch;
    EXPECT_LE(m.setting.frequency, 2999900) << ch;
    EXPECT_NE(m.tag, "       ") << ch;
  }
  EXPECT_GE(used, 18);
  EXPECT_GE(locked, 2);
  EXPECT_GE(gaps, 3);
  EXPECT_EQ(modes.size(), 6u);
  EXPECT_EQ(filters.size(), 5u);
}

}  // namespace
}  // namespace paragon::sim
