/*
 * Follows the settings file PARAGON.USR through parsing, writing, loading and the entry screen
 * that creates or corrects it. A missing file, a delay out of range or a request for setup takes
 * loadUserSettings to the entry screen, which writes the file once the operator confirms. A
 * malformed line, or a folder with the file's name, raises a Fault instead. Keys are queued before
 * each call, because the entry screen reads its answers inside that call.
 */
#include "settings/user_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console/torvek_form.h"
#include "dialogs/settings_entry.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "utility/veltran_form.h"

namespace paragon {
namespace {

using testing::FakeUi;

using testing::readFile;
using testing::writeFile;

// GoogleTest builds a new fixture for each test, so each starts in a folder of its own without a
// settings file.
struct SettingsTest : ::testing::Test {
  testing::TempDir dir;
};

TEST(UserSettingsFile, ReadsTheLastLine) {
  // The second line replaces the first as a whole, and parsing keeps the padding of the call sign;
  // trimming is left to the load.
  const UserSettings s = parseUserSettings(
      "\"W1AW      \",\".477\",\"8.1 \",-1\r\n\"K2XYZ     \",\"1.5\",\"9\",0\r\n");
  EXPECT_EQ(s.callSign, "K2XYZ     ");
  EXPECT_EQ(s.fastDelayText, "1.5");
  EXPECT_EQ(s.voiceDelayText, "9");
  EXPECT_EQ(s.verify, 0);
}

TEST(UserSettingsFile, EmptyTextGivesEmptyValues) {
  const UserSettings s = parseUserSettings("");
  EXPECT_EQ(s.callSign, "");
  EXPECT_EQ(s.fastDelayText, "");
  EXPECT_FALSE(s.verifyOn());
}

TEST(UserSettingsFile, MalformedLinesRaiseTheirCodes) {
  struct Case {
    const char* text;
    int code;
  };
  // Too few items, an empty last item or an unclosed quote gives 62; a last item that is not a
  // number gives 13.
  for (const Case& c :
       {Case{"\"W1AW\",\".477\"\r\n", 62}, Case{"\"W1AW\",\".477\",\"8.1\",yes\r\n", 13},
        Case{"\"W1AW\",\".477\",\"8.1\",\r\n", 62}, Case{"\"W1AW\r\n", 62}}) {
    try {
      parseUserSettings(c.text);
      ADD_FAILURE() << c.text;
    } catch (const Fault& f) {
      EXPECT_EQ(f.code(), c.code) << c.text;
      EXPECT_EQ(f.subject(), "PARAGON.USR");
    }
  }
}

TEST(UserSettingsFile, WrittenWithCrLfAndTextsAsTheyStand) {
  // Verify is a number in the file, -1 for on and 0 for off, and stands without quotes.
  UserSettings s{"AB1CD     ", ".477", "8.1 ", -1};
  EXPECT_EQ(formatUserSettings(s), "\"AB1CD     \",\".477\",\"8.1 \",-1\r\n");
  EXPECT_EQ(parseUserSettings(formatUserSettings(s)).callSign, "AB1CD     ");
}

TEST_F(SettingsTest, LoadTrimsTheCallSignAndReadsTheDelays) {
  writeFile(std::filesystem::path(dir.path) / "PARAGON.USR",
            "\" W1AW     \",\"1.5\",\"8.1 \",-1\r\n");
  FakeUi t(torvekForm());
  UserSettings s;
  loadUserSettings(t.ui, dir.path, s);
  EXPECT_EQ(s.callSign, "W1AW");
  EXPECT_FLOAT_EQ(s.fastDelay, 1.5f);
  EXPECT_FLOAT_EQ(s.voiceDelay, 8.1f);
  EXPECT_TRUE(s.verifyOn());
}

TEST_F(SettingsTest, EmptyFileLoadsEmptyValuesAndIsNotRewritten) {
  const auto path = std::filesystem::path(dir.path) / "PARAGON.USR";
  writeFile(path, "");
  FakeUi t(torvekForm());
  UserSettings s;
  loadUserSettings(t.ui, dir.path, s);
  EXPECT_EQ(s.callSign, "");
  EXPECT_EQ(s.fastDelay, 0);
  EXPECT_FALSE(s.verifyOn());
  // An empty file counts as present: it loads as blanks and zeros without the entry screen, unlike
  // a missing one.
  EXPECT_EQ(readFile(path), "");
}

TEST_F(SettingsTest, MalformedFileIsLeftAsItIs) {
  const auto path = std::filesystem::path(dir.path) / "PARAGON.USR";
  writeFile(path, "\"W1AW\",\".477\"\r\n");
  FakeUi t(torvekForm());
  UserSettings s;
  EXPECT_THROW(loadUserSettings(t.ui, dir.path, s), Fault);
  // The fault must leave the operator's text untouched, so it can still be corrected by hand.
  EXPECT_EQ(readFile(path), "\"W1AW\",\".477\"\r\n");
}

// What a file holds beyond the limits is not the end: the entry screen shows the file's values
// and the reason, and writes the file again once corrected; what it can mean is loaded, cut to
// its field.
TEST_F(SettingsTest, WhatAFileCannotMeanIsAClearErrorOrCutToItsField) {
  struct Case {
    const char* what;
    std::string line;
    const char* said;  // empty: loads as it is
    const char* keys;  // what corrects it on the entry screen
    const char* written;
  };
  // The keys answer the four fields in order and then confirm. In "\r.5\r\r\ry" the first Enter
  // keeps the call sign, .5 replaces the fast delay, two Enters keep the voice delay and verify,
  // and y accepts. The first typed character clears the old value: 9 over 3600 gives "9", not
  // "9600".
  const std::vector<Case> cases = {
      {"a fast delay no radio needs", "\"W1AW\",\"9999\",\"8.1\",-1\r\n",
       "PARAGON.USR: the fast delay of 9999 seconds is outside 0 to 5", "\r.5\r\r\ry",
       "\"W1AW      \",\".5\",\"8.1\",-1\r\n"},
      {"a voice delay of hours", "\"W1AW\",\".477\",\"3600\",-1\r\n",
       "the voice delay of 3600 seconds is outside 0 to 60", "\r\r9\r\ry",
       "\"W1AW      \",\".477\",\"9\",-1\r\n"},
      {"a negative delay", "\"W1AW\",\"-1\",\"8.1\",0\r\n", "fast delay of -1", "\r1\r\r\ry",
       "\"W1AW      \",\"1\",\"8.1\",0\r\n"},
      {"the longest delays", "\"W1AW\",\"5\",\"60\",-1\r\n", "", "", ""},
      {"a call sign of thousands of characters",
       "\"" + std::string(5000, 'K') + "\",\".477\",\"8.1\",-1\r\n", "", "", ""},
      {"a verify item too large for an int", "\"W1AW\",\".477\",\"8.1\",99999999999999999999\r\n",
       "", "", ""},
  };
  for (const auto& c : cases) {
    writeFile(std::filesystem::path(dir.path) / "PARAGON.USR", c.line);
    FakeUi t(torvekForm());
    UserSettings s;
    if (*c.said == 0) {
      loadUserSettings(t.ui, dir.path, s);
      // The call sign of 5000 characters is cut to the ten its field holds.
      EXPECT_LE(s.callSign.size(), 10u) << c.what;
      // A number beyond the range of int still counts as on, since it is not zero.
      EXPECT_TRUE(s.verifyOn()) << c.what;
      continue;
    }
    t.keyboard.type(c.keys);
    bool shown = false;
    t.keyboard.beforeRead = [&] {
      // Only the first read is checked, while the fields still show what the file held; later keys
      // change them.
      if (shown) return;
      shown = true;
      EXPECT_NE(t.screen.dump().find(c.said), std::string::npos) << t.screen.dump();
      EXPECT_EQ(t.at(11, 44, 4), "W1AW") << c.what;  // the file's values in the fields
    };
    loadUserSettings(t.ui, dir.path, s);
    // Proves that the entry screen was opened at all; without a read the checks in the callback
    // would not have run.
    EXPECT_TRUE(shown) << c.what;
    EXPECT_EQ(readFile(std::filesystem::path(dir.path) / "PARAGON.USR"), c.written) << c.what;
  }
}

// --setup: the entry screen with the file's values as its defaults, which stay in the fields
// until the operator types.
TEST_F(SettingsTest, SetupShowsTheValuesInUseAndKeepsThemUntilTyped) {
  writeFile(std::filesystem::path(dir.path) / "PARAGON.USR", "\"K1ABC\",\".2\",\"8.1\",0\r\n");
  FakeUi t(torvekForm());
  UserSettings s;
  // Enter keeps the call sign, .3 replaces the fast delay, two Enters keep the rest and y
  // confirms.
  t.keyboard.type("\r.3\r\r\ry");
  std::vector<std::string> fastField;
  t.keyboard.beforeRead = [&] { fastField.push_back(t.at(12, 44, 4)); };
  // The last argument asks for the entry screen even though the file is valid.
  loadUserSettings(t.ui, dir.path, s, true);
  EXPECT_EQ(fastField.at(0), ".2  ");  // shown before anything is typed
  EXPECT_EQ(readFile(std::filesystem::path(dir.path) / "PARAGON.USR"),
            "\"K1ABC     \",\".3\",\"8.1\",0\r\n");
  EXPECT_FLOAT_EQ(s.fastDelay, 0.3f);
  EXPECT_FALSE(s.verifyOn());
}

TEST_F(SettingsTest, AFolderNamedLikeTheSettingsFileIsAnError) {
  // A folder exists under that name, so it must not pass for a missing file and lead to the entry
  // screen.
  std::filesystem::create_directory(std::filesystem::path(dir.path) / "PARAGON.USR");
  FakeUi t(torvekForm());
  UserSettings s;
  try {
    loadUserSettings(t.ui, dir.path, s);
    FAIL();
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), errc::kPathAccessError);
    EXPECT_NE(std::string(f.what()).find("a folder has the settings file's name"),
              std::string::npos);
  }
}

TEST_F(SettingsTest, TheEntryScreenRefusesADelayNoRadioNeeds) {
  FakeUi t(torvekForm());
  // 9999 is above the limit of 5 and 999 above that of 60, so each sounds one tone and its field
  // is asked again; 60 itself is still accepted.
  t.keyboard.type("w1aw\r9999\r.5\r999\r60\r\ry");
  UserSettings s;
  loadUserSettings(t.ui, dir.path, s);
  EXPECT_EQ(t.speaker.count(100), 2);
  EXPECT_EQ(s.fastDelayText, ".5");
  EXPECT_EQ(s.voiceDelayText, "60");
}

TEST_F(SettingsTest, EntryScreenWritesTheFile) {
  FakeUi t(torvekForm());
  // The Enter after 1.5 keeps the default voice delay, and n turns verify off, which is written as
  // 0.
  t.keyboard.type("w1-aw\r1.5\r\rn\ry");
  UserSettings s;
  loadUserSettings(t.ui, dir.path, s);
  EXPECT_EQ(readFile(std::filesystem::path(dir.path) / "PARAGON.USR"),
            "\"W1AW     \",\"1.5\",\"8.1 \",0\r\n");  // the hyphen's place is gone
  // The file keeps the padded call sign, while the load hands it over trimmed.
  EXPECT_EQ(s.callSign, "W1AW");
  EXPECT_FLOAT_EQ(s.fastDelay, 1.5f);
  EXPECT_FALSE(s.verifyOn());
  EXPECT_EQ(t.at(8, 27, 27), "PARAGON * User Data Entry *");
  EXPECT_EQ(t.at(10, 25, 3), "┌──");
  EXPECT_EQ(t.at(11, 26, 18), "        CallSign: ");
  EXPECT_EQ(t.at(13, 26, 17), "     Voice Delay:");
}

TEST_F(SettingsTest, ConsoleRefusesABlankCallSignUntilOneIsTyped) {
  FakeUi t(torvekForm());
  // The refusal comes after all four fields, without a question to confirm, so four Enters cost
  // one tone and the entry starts again.
  t.keyboard.type("\r\r\r\r");      // all blank: refused
  t.keyboard.type("ab1\r\r\r\ry");  // then accepted
  UserSettings s;
  userDataEntry(t.ui, dir.path, s);
  EXPECT_EQ(t.speaker.count(100), 1);
  // Called directly, the entry leaves the call sign in capitals and padded to ten places; the load
  // does the trimming.
  EXPECT_EQ(s.callSign, "AB1       ");
  EXPECT_EQ(s.fastDelayText, ".477");
  EXPECT_EQ(s.voiceDelayText, "8.1 ");
  EXPECT_EQ(s.verify, -1);
}

TEST_F(SettingsTest, UtilityTakesABlankCallSignAndShowsItsLabels) {
  FakeUi t(veltranForm());
  t.keyboard.type("\r\r\r\ry");
  UserSettings s;
  userDataEntry(t.ui, dir.path, s);
  // Ten blanks are a valid call sign for the utility, so the defaults are written without a tone.
  EXPECT_EQ(readFile(std::filesystem::path(dir.path) / "PARAGON.USR"),
            "\"          \",\".477\",\"8.1 \",-1\r\n");
  EXPECT_EQ(t.at(13, 26, 17), "      Slow Delay:");
  EXPECT_EQ(t.at(14, 26, 17), "    Query Yes/No:");
  EXPECT_EQ(t.speaker.groups.size(), 0u);
}

TEST_F(SettingsTest, UtilityRefusesACallSignWithNothingLeft) {
  FakeUi t(veltranForm());
  // Hyphens are removed and blanks stay, so some text remains here.
  t.keyboard.type("-- -\r\r\r\r");  // blanks are kept: accepted
  t.keyboard.type("n");
  // Ten hyphens fill the whole field, so removing them leaves an empty text, which is refused with
  // the utility's 50 Hz tone.
  t.keyboard.type("----------\r\r\r\r");  // nothing left: refused
  t.keyboard.type("x\r\r\r\ry");
  UserSettings s;
  userDataEntry(t.ui, dir.path, s);
  EXPECT_EQ(t.speaker.count(50), 1);
  EXPECT_EQ(s.callSign, "X         ");
}

TEST_F(SettingsTest, ExitWritesNothingAndNoAsksAgain) {
  FakeUi t(torvekForm());
  t.keyboard.type("ab\r\r\r\rn");  // N: everything again
  t.keyboard.type("cd\r\r\r\rx");  // X: leave
  UserSettings s;
  // Leaving with X ends the program by an exception, before anything is written.
  EXPECT_THROW(userDataEntry(t.ui, dir.path, s), ProgramEnd);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path) / "PARAGON.USR"));
}

}  // namespace
}  // namespace paragon
