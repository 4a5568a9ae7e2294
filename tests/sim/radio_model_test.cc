/*
 * Drives the radio model with the command characters a program would send and checks what it then
 * reports. Sim holds the virtual time and the model; its status() asks for the 30-byte dump and
 * decodes it, so most checks compare the texts an operator would see. What the dump cannot tell,
 * such as whether a channel is locked, is read from the model's memories directly. State carries
 * over from one send to the next within a Sim, so the order of the steps in a test matters.
 */
#include "sim/radio_model.h"

#include <gtest/gtest.h>

#include <set>

#include "console/torvek_form.h"
#include "radio/radio_link.h"
#include "radio/status_dump.h"
#include "support/status_texts_of.h"
#include "support/temp_dir.h"

namespace paragon::sim {
namespace {

struct Sim {
  double now = 1000;
  // The model reads the time through this Sim's `now`, so a test moves the radio's clock by adding
  // to it. A copied Sim would still read the time of the one it came from.
  RadioModel radio{[this] { return now; }, RadioClockReading{12, 21, 9, 5, 7}};

  // Sends each character as a line, as the programs do.
  void send(std::string_view chars) {
    for (char c : chars) {
      // A command must draw no answer, so the status request cannot go through send(): its 30
      // bytes would fail this check.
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
    decodeStatus(d, s);
    return s;
  }
};

TEST(RadioModel, StartsAsTheNoteSays) {
  Sim sim;
  const DecodedStatus s = sim.status();
  EXPECT_EQ(frequencyText(s), "14.250.00");
  EXPECT_EQ(vfoName(s), "A");
  EXPECT_EQ(modeText(s), "USB ");
  EXPECT_EQ(filterText(s), "2.4");
  // 63 stands for no channel: it also comes back after recalling an empty channel and after
  // clearing the one shown.
  EXPECT_EQ(channelText(s), "63");
  EXPECT_EQ(displayText(s.display), " TAG ");
  EXPECT_EQ(stepText(s), "10");
  // The reading {12, 21, 9, 5, 7} is month, day, hour, minute and second.
  EXPECT_EQ(shownDate(s), "21 Dec  ");
  EXPECT_EQ(hourText(s) + ":" + minuteText(s) + ":" + secondText(s), "9:05:07");
}

TEST(RadioModel, EachCommandGroupShowsInTheNextDump) {
  struct Case {
    const char* what;
    const char* sent;
    std::string (*field)(const DecodedStatus&);
    const char* shown;
  };
  // Every row runs on a fresh Sim, so each expected text is counted from 14.250.00 USB with filter
  // 2.4. The last two digits are tens of hertz: "]]" goes two 10 Hz steps down, to 14.249.98.
  // "XQP" ends in CW, not RTTY, because X is used up by the Q and no longer applies to P. In an
  // entry W is the decimal point, so 7W125 gives 07.125.00.
  const std::vector<Case> cases = {
      {"TUNE", "Q", modeText, "TUNE"},
      {"CW", "P", modeText, "CW  "},
      {"LSB", "N", modeText, "LSB "},
      {"AM", "M", modeText, "AM  "},
      {"FM", "L", modeText, "FM  "},
      {"RTTY", "XP", modeText, "RTTY"},
      {"X then another key does nothing", "XQP", modeText, "CW  "},
      {"6.0", "R", filterText, "6.0"},
      {"1.8", "T", filterText, "1.8"},
      {".50", "U", filterText, ".50"},
      {".25", "V", filterText, ".25"},
      {"FAST", "G", speedText, "FAST"},
      {"FAST twice", "GG", speedText, "SLOW"},
      {"up a step", "[", frequencyText, "14.250.01"},
      {"down a step", "]]", frequencyText, "14.249.98"},
      {"up 1 kHz", "Z", frequencyText, "14.251.00"},
      {"down 1 kHz", "Y", frequencyText, "14.249.00"},
      {"A/B", "F", vfoName, "B"},
      {"A/B shows B's frequency", "F", frequencyText, "07.150.00"},
      {"A=B then A/B", "EF", frequencyText, "14.250.00"},
      {"dial lock stops tuning", "CZ", frequencyText, "14.250.00"},
      {"DISP once", "B", shownDisplay, "DATE"},
      {"DISP twice", "BB", shownDisplay, "TIME"},
      {"DISP three times", "BBB", shownDisplay, " TAG "},
      {"split", "J", splitText, "SPLIT"},
      {"split off", "JJ", splitText, " NUL "},
      {"RX offset", "H", offsetUseText, " RX  "},
      {"RX offset shows its value", "H", offsetText, "+00.60"},
      {"TX offset", "I", offsetUseText, " TX  "},
      {"RX then TX", "HI", offsetUseText, " TX  "},
      {"H twice", "HH", offsetUseText, " NUL "},
      {"J turns an offset off", "HJ", offsetUseText, " NUL "},
      {"J with an offset leaves split off", "HJ", splitText, " NUL "},
      {"band up", "XZ", frequencyText, "18.068.00"},
      {"band down", "XY", frequencyText, "14.000.00"},
      {"frequency entry", "7W125\r@", frequencyText, "07.125.00"},
      {"frequency entry, six characters", "14W225@", frequencyText, "14.225.00"},
      {"whole MHz", "21@", frequencyText, "21.000.00"},
      {"out of range is kept", "30@", frequencyText, "14.250.00"},
      {"a mode key ends the entry and acts", "3W5L", frequencyText, "03.500.00"},
      {"clear abandons the entry", "3W5=@", frequencyText, "14.250.00"},
      {"voice and spot change nothing", ">?", modeText, "USB "},
  };
  for (const auto& c : cases) {
    Sim sim;
    sim.send(c.sent);
    EXPECT_EQ(c.field(sim.status()), c.shown) << c.what;
  }
  // The table row for 3W5L sees only the frequency; this second run shows that the L which ended
  // the entry also set the mode.
  Sim lsb;
  lsb.send("3W5L");
  EXPECT_EQ(modeText(lsb.status()), "FM  ");
}

// The 5 sent after the dump must still join the digits before it: 7W1 and 5 make 7.15 MHz.
TEST(RadioModel, StatusRequestDoesNotEndAnEntry) {
  Sim sim;
  sim.send("7W1");
  sim.status();
  sim.send("5@");
  EXPECT_EQ(frequencyText(sim.status()), "07.150.00");
}

TEST(RadioModel, MemoryStoredByTheLoadSequenceReadsBackWithTheReadSequence) {
  Sim sim;
  sim.send("B");  // DATE; the loader brings the display to the tag
  // The display goes from DATE through TIME back to the tag.
  sim.send("BB");
  // 7.125 MHz LSB 1.8, channel 05, tag "W1 AW".
  std::string load = "7W1250NT<05@";
  // The @ after <05 opens the tag entry for the channel just stored, and the seven keys fill the
  // tag, trailing blanks included.
  for (char ch : std::string("W1 AW  ")) load.push_back(letterKey(ch));
  sim.send(load);
  EXPECT_TRUE(sim.radio.memory(5).used);
  // VFO B starts on 07.150.00, so the 07.125.00 below can only come from the memory.
  sim.send("F");  // move away, then read channel 05 back
  sim.send(":05");
  const DecodedStatus s = sim.status();
  EXPECT_EQ(channelText(s), "5");
  EXPECT_EQ(frequencyText(s), "07.125.00");
  EXPECT_EQ(modeText(s), "LSB ");
  EXPECT_EQ(filterText(s), "1.8");
  EXPECT_EQ(shownTag(s), "W1 AW  ");
  sim.send(":06");
  EXPECT_EQ(channelText(sim.status()), "63");  // an empty channel
}

TEST(RadioModel, MemoryCommands) {
  Sim sim;
  sim.send("<07");
  EXPECT_EQ(channelText(sim.status()), "7");
  sim.send(":07D");  // lock
  EXPECT_TRUE(sim.radio.memory(7).locked);
  sim.send(":07XD");  // clear refused while locked
  EXPECT_TRUE(sim.radio.memory(7).used);
  sim.send(":07;");  // recall unlocks
  EXPECT_FALSE(sim.radio.memory(7).locked);
  sim.send(":07XD");
  EXPECT_FALSE(sim.radio.memory(7).used);
  EXPECT_EQ(channelText(sim.status()), "63");
  sim.send("<@");  // store into the lowest empty channel
  EXPECT_TRUE(sim.radio.memory(0).used);
  // Channel 0 is already taken and <01 takes 1, so the next free channel is 2.
  sim.send("<01<@");
  EXPECT_TRUE(sim.radio.memory(2).used);
  sim.send("X<");
  EXPECT_TRUE(sim.radio.memory(1).locked && sim.radio.memory(2).locked);
  sim.send("X:");
  EXPECT_FALSE(sim.radio.memory(1).locked);
  sim.send("<<");  // scratch pad
  EXPECT_EQ(channelText(sim.status()), "62");
  // Z first tunes up to 14.251.00, so the 14.250.00 below shows that the recall took effect.
  sim.send("Z:@");  // recall the last channel used: the scratch pad
  EXPECT_EQ(channelText(sim.status()), "62");
  EXPECT_EQ(frequencyText(sim.status()), "14.250.00");
}

TEST(RadioModel, TagEntryForAChannelNamedAfterTheTag) {
  Sim sim;
  sim.send("<03");
  sim.send(":99");  // nothing shown now
  std::string tag = "@";
  for (char ch : std::string("NET 40 ")) tag.push_back(letterKey(ch));
  // Here the channel digits come after the tag and say where it goes, the reverse of the load
  // sequence, which stores the channel first.
  sim.send(tag + "03");
  EXPECT_EQ(sim.radio.memory(3).tag, "NET 40 ");
}

TEST(RadioModel, ClockSetting) {
  Sim sim;
  sim.send("B");  // DATE
  // Each Z moves the month up, December to January to February; @ goes on to the day, where Y
  // takes 21 down to 20, and the last @ ends the setting.
  sim.send("X;ZZ@Y@");
  DecodedStatus s = sim.status();
  EXPECT_EQ(shownDate(s), "20 Feb  ");
  sim.send("B");  // TIME
  sim.send("X;;1742");
  s = sim.status();
  EXPECT_EQ(hourText(s) + ":" + minuteText(s) + ":" + secondText(s), "17:42:00");
  // 65 seconds after 17:42:00 is 17:43:05, so the clock runs on from the time set.
  sim.now += 65;
  s = sim.status();
  EXPECT_EQ(minuteText(s) + ":" + secondText(s), "43:05");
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
  // Comparing the whole text also covers the fields not checked one by one above.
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
      // Only empty channels below 26 count as gaps; the empty ones from there on do not.
      gaps += ch < 26;
      continue;
    }
    ++used;
    locked += m.locked;
    modes.insert(m.setting.mode);
    filters.insert(m.setting.filter);
    // Frequencies are in units of 10 Hz, so the limits are 1.8 MHz and 29.999 MHz.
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
