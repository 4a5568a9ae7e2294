// The memories page's edits: cells checked as the record form checks them, and the grid saved
// as the programs save a memory file, refused whole where it cannot be.
#include "web/memory_edits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "memfile/memfile_fixture.h"
#include "memfile/memory_file.h"
#include "platform/record_file.h"
#include "support/temp_dir.h"
#include "web/memory_pages.h"
#include "web/page_messages.h"

namespace paragon::web {
namespace {

using testing::record;
using testing::recordBytes;

TEST(MemoryCells, AreCheckedAsTheRecordFormChecksThemAndNothingIsCutInSilence) {
  struct Case {
    const char* field;
    const char* text;
    const char* value;  // nullptr: refused
  };
  const Case cases[] = {
      {"frequency", "14.225", "14.2250"},
      {"frequency", "5.3305", "05.3305"},
      {"frequency", " 7 ", "07.0000"},
      {"frequency", "29.9995", "29.9995"},
      {"frequency", ".5", "00.5000"},
      {"frequency", "0.05", nullptr},
      {"frequency", "30", nullptr},
      {"frequency", "14.22555", nullptr},
      {"frequency", "14,225", nullptr},
      {"frequency", "14.2.5", nullptr},
      {"frequency", "", nullptr},
      {"mode", "usb", "USB"},
      {"mode", " RTTY", "RTTY"},
      {"mode", "USX", nullptr},
      {"mode", "U-SB", nullptr},
      {"filter", "2.4", "2.4"},
      {"filter", ".25", ".25"},
      {"filter", "2.40", nullptr},
      {"filter", "0.5", nullptr},
      {"tag", "ft8 20", "FT8 20"},
      {"tag", "", ""},
      {"tag", "CALL/7", nullptr},
      {"tag", "ABCDEFGH", nullptr},
      {"tag", "CAF\xc3\x89", nullptr},
      {"channel", "7", "07"},
      {"channel", "61", "61"},
      {"channel", "62", nullptr},
      {"channel", "-1", nullptr},
      {"colour", "red", nullptr},
  };
  for (const Case& c : cases) {
    const CellCheck check = checkCell(c.field, c.text);
    if (c.value) {
      EXPECT_TRUE(check.ok()) << c.field << " '" << c.text << "': " << check.reason;
      EXPECT_EQ(check.value, c.value) << c.field << " '" << c.text << "'";
    } else {
      EXPECT_FALSE(check.ok()) << c.field << " '" << c.text << "' taken as " << check.value;
    }
  }
  EXPECT_EQ(checkCell("frequency", "30").reason,
            "frequencies are 0.1 to 29.999 MHz, to the 100 Hz");
  EXPECT_EQ(checkCell("frequency", " 14,074 ").reason, "use a point: 14.074");
}

struct GridSave : ::testing::Test {
  testing::TempDir dir;
  std::filesystem::path file = std::filesystem::path(dir.path) / "MINE.PMF";
  const std::string before = recordBytes(record(1, "15", "14", "0740", "USB ", "2.4", "FT8 20 ")) +
                             recordBytes(record(2, "03", "07", "0300", "TUNE", "2.5",
                                                "CW\x81"
                                                "40  "));

  GridSave() { testing::writeFile(file, before); }

  json grid() const { return memoryGrid(file); }
  // The rows of the grid in use, as the page sends them back, with its changes.
  json rowsOf(const json& g) const {
    json rows = json::array();
    for (json row : g["rows"])
      if (row["inUse"] == true) {
        row["from"] = row["channel"];
        rows.push_back(row);
      }
    return rows;
  }
  GridSaved save(const json& rows, const std::string& version, bool leaveOut = false) const {
    return saveMemoryGrid(
        dir.path,
        messageText(
            {{"name", "MINE.PMF"}, {"version", version}, {"rows", rows}, {"leaveOut", leaveOut}}));
  }
  std::size_t filesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path),
                                                  std::filesystem::directory_iterator()));
  }
};

TEST_F(GridSave, WritesTheProgramsBytesKeepsTheBackupAndWhatWasNotChanged) {
  const json g = grid();
  json rows = rowsOf(g);
  // Channel 15 is sorted after 03 in the file written: the programs write channel order.
  for (json& row : rows)
    if (row["channel"] == "15") {
      row["tag"] = "ft8 20m";
      row["frequency"] = "14.0745";
    }
  rows.push_back({{"channel", "40"},
                  {"frequency", "21.074"},
                  {"mode", "usb"},
                  {"filter", "2.4"},
                  {"tag", ""}});
  const GridSaved saved = save(rows, g["version"]);
  ASSERT_EQ(saved.status, 200) << saved.body;
  const json answer = saved.body;
  EXPECT_EQ(answer["records"], 3);
  EXPECT_EQ(answer["backup"], "MINE.BAK");
  // Channel 03's mode and filter the radio does not know, and its tag's other character, are
  // kept as the file held them.
  EXPECT_EQ(testing::readFile(file),
            recordBytes(record(1, "03", "07", "0300", "TUNE", "2.5",
                               "CW\x81"
                               "40  ")) +
                recordBytes(record(2, "15", "14", "0745", "USB ", "2.4", "FT8 20M")) +
                recordBytes(record(3, "40", "21", "0740", "USB ", "2.4", "       ")));
  EXPECT_EQ(testing::readFile(std::filesystem::path(dir.path) / "MINE.BAK"), before);
  EXPECT_EQ(answer["version"], grid()["version"]);
  EXPECT_EQ(filesInFolder(), 2u);  // no temporary file left
}

TEST_F(GridSave, RefusesWholeAndLeavesTheFileAsItWas) {
  const json g = grid();
  struct Case {
    const char* what;
    json rows;
    std::string version;
    int status;
    std::string error;
  };
  json badFrequency = rowsOf(g), otherMode = rowsOf(g), twice = rowsOf(g);
  badFrequency[0]["frequency"] = "31.000";
  otherMode[1]["mode"] = "TUNE";  // channel 15 may not take another channel's unknown mode
  twice[1]["channel"] = "03";
  const Case cases[] = {
      {"a refused frequency", badFrequency, g["version"], 422,
       "channel 03: frequencies are 0.1 to 29.999 MHz, to the 100 Hz"},
      {"an unknown mode typed", otherMode, g["version"], 422,
       "channel 15: modes are USB, LSB, CW, AM, FM and RTTY"},
      {"a channel in two rows", twice, g["version"], 422, "channel 03 is in two rows"},
      {"a file changed since it was opened", rowsOf(g), "48-0000000000000000", 409,
       "MINE.PMF changed since it was opened (another program or page saved it); open it again"},
      {"a new file over one that exists", rowsOf(g), "", 409,
       "MINE.PMF exists already; open it to change it, or choose another name"},
  };
  for (const Case& c : cases) {
    const GridSaved saved = save(c.rows, c.version);
    EXPECT_EQ(saved.status, c.status) << c.what << ": " << saved.body;
    EXPECT_EQ(saved.body["error"], c.error) << c.what;
    EXPECT_EQ(testing::readFile(file), before) << c.what;
    EXPECT_EQ(filesInFolder(), 1u) << c.what;
  }
}

TEST_F(GridSave, AFileAnotherProgramHoldsIsReadOnlyAndNotSaved) {
  const auto held = openRecordFile(file, "MINE.PMF");
  ASSERT_TRUE(held->lock());
  const json g = grid();
  EXPECT_EQ(g["readOnly"], "MINE.PMF is open in another program");
  const GridSaved saved = save(rowsOf(g), g["version"]);
  EXPECT_EQ(saved.status, 409);
  EXPECT_NE(saved.body.dump().find("MINE.PMF is open in another program"), std::string::npos)
      << saved.body;
  EXPECT_EQ(testing::readFile(file), before);
}

TEST_F(GridSave, AFileAPageHoldsIsSavedThroughItsLockAndStaysHeld) {
  MemoryStore held(dir.path);
  openMemoryFile(held, "MINE.PMF");
  const json g = grid();
  EXPECT_EQ(g["readOnly"], "MINE.PMF is open in another program");  // to the programs too
  json rows = rowsOf(g);
  rows[0]["frequency"] = "31";
  EXPECT_EQ(
      saveMemoryGrid(dir.path,
                     messageText({{"name", "MINE.PMF"}, {"version", g["version"]}, {"rows", rows}}),
                     &held)
          .status,
      422);
  EXPECT_TRUE(held.file.isOpen());  // a refused save leaves the file held as it was
  rows[0]["frequency"] = "7.031";
  const GridSaved saved = saveMemoryGrid(
      dir.path, messageText({{"name", "MINE.PMF"}, {"version", g["version"]}, {"rows", rows}}),
      &held);
  ASSERT_EQ(saved.status, 200) << saved.body;
  ASSERT_TRUE(held.file.isOpen());
  EXPECT_EQ(grid()["readOnly"], "MINE.PMF is open in another program");  // the new file, held
  EXPECT_EQ(testing::readFile(file).substr(2, 8), "03070310");
}

TEST_F(GridSave, RecordsTheGridCannotShowAreLeftOutOnlyWhenAgreed) {
  testing::writeFile(file, before + recordBytes(record(3, "7A", "14", "0000", "USB ", "2.4", "")));
  const json g = grid();
  const GridSaved asked = save(rowsOf(g), g["version"]);
  EXPECT_EQ(asked.status, 409);
  EXPECT_EQ(asked.body["askLeaveOut"], true) << asked.body;
  EXPECT_NE(asked.body.dump().find("record 3 (channel 7A is not 00 to 61)"), std::string::npos)
      << asked.body;
  const GridSaved saved = save(rowsOf(g), g["version"], true);
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(saved.body["records"], 2);
}

TEST(GridSaveNew, MakesANewFileOfItsRows) {
  testing::TempDir dir;
  const GridSaved saved = saveMemoryGrid(
      dir.path, R"({"name":"NEW.PMF","version":"","rows":[{"channel":"00","frequency":"3.5",
                   "mode":"CW","filter":".50","tag":"QRP"}]})");
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(saved.body["backup"], nullptr);
  EXPECT_EQ(testing::readFile(std::filesystem::path(dir.path) / "NEW.PMF"),
            recordBytes(record(1, "00", "03", "5000", "CW  ", ".50", "QRP    ")));
  for (const char* bad :
       {"{", R"({"name":"../x.PMF","version":"","rows":[]})",
        R"({"name":"A.PMF","version":"","rows":{}})", R"({"name":"B.PMF","version":""})"})
    EXPECT_EQ(saveMemoryGrid(dir.path, bad).status, 400) << bad;
}

}  // namespace
}  // namespace paragon::web
