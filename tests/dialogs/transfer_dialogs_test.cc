#include "dialogs/transfer_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/torvek_form.h"
#include "dialogs/check_dialogs.h"
#include "foundations/field_text.h"
#include "foundations/text_rows.h"
#include "memfile/memfile_fixture.h"
#include "platform/fault.h"
#include "radio/memory_keys.h"
#include "radio/radio_snapshot.h"
#include "screen/screen_ops.h"
#include "sim/radio_model.h"
#include "support/buffer_printer.h"
#include "support/failing_record_file.h"
#include "support/simulated_radio.h"
#include "utility/veltran_form.h"

namespace paragon {
namespace {

using testing::FakeSerialPort;
using testing::record;
using testing::recordBytes;
using testing::ScriptExhausted;

constexpr int kAlertNote = 1109;

sim::Memory memory(sim::Frequency f, sim::Mode mode, sim::Filter filter, const std::string& tag) {
  sim::Memory m;
  m.used = true;
  m.setting = {f, mode, filter};
  m.tag = tag;
  return m;
}

void erase(SessionWithScreen& s, const StatusRefresh& view) { eraseAllMemories(s, view, true); }

// A program's session over the fake platform, with the simulator's radio model at the other
// end of the line.
struct TransferFixture : testing::MemfileFixture {
  explicit TransferFixture(const ProgramForm& form = torvekForm()) : MemfileFixture(form) {
    session.settings.fastDelay = 0.5f;
    session.snapshotDays = 0;  // the keys of the transfers themselves; the snapshots apart
    openRadio(session);
    line.wire.clear();  // the CLEAR that opening the link sends, which the tests take as read
  }
  testing::SimulatedRadio line{t.clock, sim::RadioClockReading{3, 20, 9, 5, 7}};
  sim::RadioModel& radio = line.model;
  SessionWithScreen session{t.ui, dir.path, line.opener(), "COM1", {}};
  MemoryStore& store = session.store;
  std::string& wire = line.wire;  // the command characters received, without their line ends
  int& answeredRequests = line.answeredRequests;  // the radio falls silent after this many
  std::vector<std::string> promptAtView;  // the prompt line each time a fresh status is shown

  void open(const std::string& name) { testing::openWithTables(t.ui, store, name); }
  // The notice rows of the message area as one line of text, as it was broken between words.
  std::string noticeText() const {
    std::string text;
    for (int row = t.ui.form.messageTop; row < t.ui.form.messageTop + kNoticeRows; ++row)
      text += " " + t.row(row);
    std::string out;
    for (char c : text)
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  // The prompt line when the dump after the first selection of `channel` was shown.
  std::string promptAtDumpOf(int channel) const {
    const std::string selection = ":" + twoDigits(channel) + "\\";
    const auto at = wire.find(selection);
    if (at == std::string::npos) return "(" + selection + " never sent)";
    const auto dumps = std::count(wire.begin(), wire.begin() + static_cast<long>(at), '\\');
    return promptAtView.at(static_cast<std::size_t>(dumps));
  }
  StatusView view() {
    return
        [this] { promptAtView.push_back(t.at(t.ui.form.promptRow, t.ui.form.promptColumn, 41)); };
  }
  template <typename F>
  bool run(F transfer, bool verify) {
    session.settings.verify = verify ? -1 : 0;
    return testing::runScript([&] { transfer(session, view()); });
  }
  // Keys pressed at the radio itself, or left by another program: not on the wire.
  void send(std::string_view keys) {
    for (char k : keys) {
      radio.receive(static_cast<std::uint8_t>(k));
      radio.receive('\r');
    }
  }
  // A memory the operator locked at the radio, as operators lock their favourites.
  void lock(int channel, sim::Memory m) {
    m.locked = true;
    radio.setMemory(channel, m);
  }
  // The demo radio's locked 80 m net, in channel 04.
  void lockFavourite() { lock(4, memory(375000, sim::Mode::Lsb, sim::Filter::F24, "80 NET ")); }
  void fillRadio() {
    radio.setMemory(3, memory(1423000, sim::Mode::Usb, sim::Filter::F24, "CQ DX  "));
    radio.setMemory(7, memory(715000, sim::Mode::Lsb, sim::Filter::F18, "       "));
    radio.setMemory(8, memory(50000, sim::Mode::Rtty, sim::Filter::F025, "NET 1  "));
    radio.setMemory(61, memory(2899900, sim::Mode::Cw, sim::Filter::F050, "BEACON "));
  }
};

TEST(RecordKeys, ARecordIsTypedAsAnOperatorWould) {
  struct Case {
    MemoryRecord r;
    const char* keys;
  };
  const std::vector<Case> cases = {
      {record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  "), "14W2300OS<07@N?GOAGG"},
      {record(1, "00", "00", "5000", "AM  ", "6.0", "       "), "W5000MR<00@GGGGGGG"},
      {record(1, "01", "07", "1500", "LSB ", "1.8", "       "), "7W1500NT<01@GGGGGGG"},
      {record(1, "02", "  ", "5000", "FM  ", ".50", "       "), "W5000LU<02@GGGGGGG"},
      {record(1, "03", "21", "2000", "RTTY", ".25", "       "), "21W2000PXPV<03@GGGGGGG"},
      {record(1, "04", "21", "2000", "TUNE", "2.5", "cq-1   "), "21W2000PXPV<04@GGG1GGG"},
      {record(1, "05", "03", "5000", "CW  ", "2.4", "W1AW 99"), "3W5000PS<05@F1LFG99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recordKeys(c.r), c.keys) << c.r.channel;
    // A record that decodes is typed from its memory's fields alike.
    if (const DecodedRecord d = fromRecord(c.r); !d.problem) {
      EXPECT_EQ(storeKeys(d.memory) + tagKeys(d.memory), c.keys) << c.r.channel;
    }
  }
}

TEST(SaveRadioMemories, WritesTheUsedChannelsInChannelOrder) {
  TransferFixture f;
  f.fillRadio();
  f.t.keyboard.type("mine\r");
  const double start = f.t.clock.now;
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_EQ(f.readFile("MINE.PMF"),
            recordBytes(record(1, "03", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
                recordBytes(record(2, "07", "07", "1500", "LSB ", "1.8", "       ")) +
                recordBytes(record(3, "08", "00", "5000", "RTTY", ".25", "NET 1  ")) +
                recordBytes(record(4, "61", "28", "9990", "CW  ", ".50", "BEACON ")));
  EXPECT_EQ(f.store.file.fileName, "MINE.PMF    ");
  EXPECT_EQ(f.store.file.recordCount, 4);
  EXPECT_EQ(f.store.channelTable[4].channel, "61");
  EXPECT_EQ(f.store.frequencyTable[1].channel, "08");  // the tables are rebuilt and sorted
  // CLEAR first (a ":" left by a stopped program would take "0"), the status that shows what
  // the radio shows, then each channel selected with its status; a free channel is followed
  // by a channel in use selected between, so that the next dump of no channel proves the next
  // free. The three free before the first in use are asked again after it.
  EXPECT_EQ(f.wire.rfind("=\\:00\\:01\\:02\\:03\\:00\\:03\\:01\\:03\\:02\\:03\\:04\\", 0), 0u);
  EXPECT_NE(f.wire.find(":03\\:06\\:03\\:07\\:08\\:09\\:08\\:10\\:08\\:11\\"), std::string::npos);
  EXPECT_EQ(f.wire.substr(f.wire.size() - 8), ":08\\:61\\");
  for (int n = 0; n < 62; ++n) EXPECT_NE(f.wire.find(":" + twoDigits(n) + "\\"), std::string::npos);
  // A pause after each key, one more for each channel written.
  const auto keys =
      f.wire.size() - static_cast<std::size_t>(std::count(f.wire.begin(), f.wire.end(), '\\'));
  EXPECT_NEAR(f.t.clock.now - start, (static_cast<double>(keys) + 4) * 0.5, 1e-3);
  EXPECT_EQ(f.t.at(15, 11, 8), "SELECT:?");
  // "Writing" stays while used channels follow one another, "Reading" comes back after an
  // empty one.
  EXPECT_EQ(f.promptAtDumpOf(6), "Reading memory channel [ 6]              ");
  EXPECT_EQ(f.promptAtDumpOf(7), "Reading memory channel [ 7]              ");
  EXPECT_EQ(f.promptAtDumpOf(8), "Writing memory channel [ 8]              ");
  EXPECT_EQ(f.promptAtDumpOf(9), "Writing memory channel [ 9]              ");
  EXPECT_EQ(f.promptAtDumpOf(10), "Reading memory channel [10]              ");
}

TEST(SaveRadioMemories, TheUtilityWritesItsProgressWholeForEveryChannel) {
  TransferFixture f(veltranForm());
  f.fillRadio();
  f.t.keyboard.type("\r");
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_EQ(f.store.file.fileName, "PARAGON.PMF ");
  EXPECT_EQ(f.store.file.recordCount, 4);
  EXPECT_EQ(f.promptAtDumpOf(4).substr(0, 27), "Reading memory channel [ 4]");
  EXPECT_EQ(f.t.at(12, 20, 41), std::string(41, ' '));  // the prompt line is left blank
}

TEST(SaveRadioMemories, ARadioWithoutMemoriesGivesAnEmptyFile) {
  TransferFixture f;
  f.t.keyboard.type("\r");
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_TRUE(f.store.file.isOpen());
  EXPECT_EQ(f.store.file.recordCount, 0);
  EXPECT_EQ(f.readFile("PARAGON.PMF"), "");
  EXPECT_EQ(f.promptAtView[61].substr(0, 7), "Reading");
}

TEST(SaveRadioMemories, QuestionsAndNames) {
  struct Case {
    const char* what;
    const ProgramForm* form;
    bool verify;
    const char* keys;  // the dialog then waits, or ends
    int row, column;
    const char* shown;
    bool sent;  // the transfer began
  };
  const std::string blank(41, ' ');
  const std::vector<Case> cases = {
      {"first question", &torvekForm(), true, "", 15, 11, "Recall and save memories Y/N?", false},
      {"N at the first question", &torvekForm(), true, "n", 15, 11, "SELECT:?", false},
      {"the console's file question", &torvekForm(), true, "yab\r", 15, 11,
       "FILE: 'AB.PMF      '  Y/N?", false},
      {"the utility's file question", &veltranForm(), true, "yab\r", 12, 20,
       "'AB.PMF      ' OK  Y/N?", false},
      {"N at the file question asks for the name again", &torvekForm(), true, "yab\rn", 15, 11,
       "Enter Filename :", false},
      {"Esc at the file question ends", &torvekForm(), true, "yab\r\x1b", 15, 11, "SELECT:?",
       false},
      {"Esc in the name ends the utility's save", &veltranForm(), false, "\x1b", 12, 20,
       blank.c_str(), false},
      // A save name follows the program's own rule for names, as its open dialog does, so that
      // a file saved can be opened again by the name typed.
      {"the console keeps letters, digits and blanks", &torvekForm(), true, "yab-1\r", 15, 11,
       "FILE: 'AB1.PMF     '  Y/N?", false},
      {"the utility keeps every character", &veltranForm(), true, "yab-1\r", 12, 20,
       "'AB-1.PMF    ' OK  Y/N?", false},
  };
  for (const auto& c : cases) {
    TransferFixture f(*c.form);
    f.t.keyboard.type(c.keys);
    f.run(saveRadioMemories, c.verify);
    EXPECT_EQ(f.t.at(c.row, c.column, static_cast<int>(std::string_view(c.shown).size())), c.shown)
        << c.what;
    EXPECT_EQ(!f.wire.empty(), c.sent) << c.what;
    EXPECT_FALSE(f.store.file.isOpen()) << c.what;
  }
}

// A "/" in the name: where the names keep their characters (the utility) it is a slip to
// correct: the error tone, why, and the name asked again; where the open dialog drops all but
// letters and digits (the console), the save drops it too. Nothing leaves the folder.
TEST(SaveRadioMemories, ANameThatNamesAnotherFolderIsAskedAgain) {
  TransferFixture v(veltranForm());
  v.t.keyboard.type("../x\r");
  EXPECT_FALSE(v.run(saveRadioMemories, false));  // waits for the name again
  EXPECT_EQ(v.t.speaker.count(veltranForm().errorTone.frequency), 1);
  EXPECT_TRUE(v.t.keyboard.waits.back().shows("Enter Filename :"));
  EXPECT_TRUE(v.t.keyboard.waits.back().shows("may not hold \"/\""));
  EXPECT_TRUE(v.wire.empty());
  EXPECT_FALSE(std::filesystem::exists(v.path("../x.PMF")));
  TransferFixture t(torvekForm());
  t.t.keyboard.type("ya/b\r");
  EXPECT_FALSE(t.run(saveRadioMemories, true));  // asks whether AB.PMF is the name
  EXPECT_TRUE(t.t.keyboard.waits.back().shows("FILE: 'AB.PMF      '  Y/N?")) << t.t.screen.dump();
  EXPECT_EQ(t.t.speaker.count(torvekForm().errorTone.frequency), 0);
}

TEST(SaveRadioMemories, OverwriteRule) {
  struct Case {
    const char* what;
    const ProgramForm* form;
    bool verify;
    const char* keys;
    bool asked;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"the console asks with verify off", &torvekForm(), false, "old\ry", true, true},
      {"N keeps the file and asks for a name", &torvekForm(), false, "old\rn", true, false},
      {"Esc keeps the file and asks for a name", &torvekForm(), false, "old\r\x1b", true, false},
      {"the utility overwrites with verify off", &veltranForm(), false, "old\r", false, true},
      {"the utility asks with verify on", &veltranForm(), true, "yold\ryy", true, true},
  };
  const std::string old = recordBytes(record(1, "09", "14", "2000", "CW  ", "2.4", "OLD    "));
  for (const auto& c : cases) {
    TransferFixture f(*c.form);
    f.fillRadio();
    f.writeFile("OLD.PMF", old);
    f.t.keyboard.type(c.keys);
    const bool done = f.run(saveRadioMemories, c.verify);
    EXPECT_EQ(done, c.replaced) << c.what;
    EXPECT_EQ(f.t.speaker.count(c.form->errorTone.frequency), 1) << c.what;
    const std::string question = "OLD.PMF      already exists. Overwrite Y/N?";
    const bool asked =
        std::any_of(f.t.keyboard.waits.begin(), f.t.keyboard.waits.end(), [&](const auto& w) {
          return w.row == c.form->promptRow && w.column == c.form->promptColumn + 42;
        });
    EXPECT_EQ(asked, c.asked) << c.what;
    if (c.replaced) {
      EXPECT_EQ(f.readFile("OLD.PMF").size(), 4u * kRecordSize) << c.what;
      EXPECT_EQ(f.readFile("OLD.BAK"), old) << c.what;  // the replaced records are kept
    } else {
      EXPECT_EQ(f.readFile("OLD.PMF"), old) << c.what;
      EXPECT_FALSE(std::filesystem::exists(f.path("OLD.BAK"))) << c.what;
      EXPECT_EQ(f.t.at(c.form->promptRow, c.form->promptColumn, 16), "Enter Filename :") << c.what;
      EXPECT_TRUE(f.wire.empty()) << c.what;
    }
  }
  // The question is written whole, past the end of the prompt area.
  TransferFixture f;
  f.writeFile("OLD.PMF", old);
  f.t.keyboard.type("old\r");
  f.run(saveRadioMemories, false);
  EXPECT_EQ(f.t.at(15, 11, 43), "OLD.PMF      already exists. Overwrite Y/N?");
}

// A backup that cannot be made (its name is a folder) is said before the first key, with the
// choice to save without one: N asks for the name again with nothing changed, Y saves and
// leaves the folder alone. In both programs; never an error.
TEST(SaveRadioMemories, ABackupThatCannotBeMadeIsAskedAboutBeforeTheFirstKey) {
  const std::string old = recordBytes(record(1, "09", "14", "2000", "CW  ", "2.4", "OLD    "));
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    for (const char answer : {'n', 'y'}) {
      TransferFixture f(*form);
      f.fillRadio();
      f.writeFile("OLD.PMF", old);
      std::filesystem::create_directory(f.path("OLD.BAK"));
      f.t.keyboard.type(std::string("yold\ryy") + answer);
      const bool done = f.run(saveRadioMemories, true);
      const bool asked =
          std::any_of(f.t.keyboard.waits.begin(), f.t.keyboard.waits.end(), [](const auto& w) {
            return w.shows("Save without a backup Y/N?") && w.shows("OLD.BAK is a folder");
          });
      EXPECT_TRUE(asked) << form->name;
      EXPECT_TRUE(std::filesystem::is_directory(f.path("OLD.BAK"))) << form->name;
      if (answer == 'n') {
        EXPECT_FALSE(done) << form->name;  // the name is asked again
        EXPECT_TRUE(f.t.keyboard.waits.back().shows("Enter Filename :")) << form->name;
        EXPECT_TRUE(f.wire.empty()) << form->name;
        EXPECT_EQ(f.readFile("OLD.PMF"), old) << form->name;
      } else {
        EXPECT_TRUE(done) << form->name;
        EXPECT_EQ(f.readFile("OLD.PMF").size(), 4u * kRecordSize) << form->name;
        EXPECT_EQ(f.noticeText().find("kept as"), std::string::npos) << f.noticeText();
      }
    }
  }
}

// A save under a new name holds the name from its start: another program cannot open or save
// under it meanwhile, and the name holds the records at the end. A save that replaces a file
// keeps the old one as the backup while the name always holds a whole file, and leaves no
// hidden file behind.
TEST(SaveRadioMemories, TheNameIsClaimedAtTheStartAndAlwaysHoldsAWholeFile) {
  TransferFixture f;
  f.fillRadio();
  bool checked = false;
  f.t.keyboard.type("new\r");
  f.line.beforeRequest = [&] {
    if (checked) return;
    checked = true;
    MemoryStore other(f.dir.path);
    try {
      beginNewFile(other, "NEW.PMF");
      ADD_FAILURE() << "a second save took the name";
    } catch (const Fault& e) {
      EXPECT_TRUE(isFileRefusal(e)) << e.what();
    }
    EXPECT_THROW(openMemoryFile(other, "NEW.PMF"), Fault);
  };
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_TRUE(checked);
  EXPECT_EQ(f.readFile("NEW.PMF").size(), 4u * kRecordSize);

  const std::string saved = f.readFile("NEW.PMF");
  f.radio.setMemory(9, memory(1010000, sim::Mode::Cw, sim::Filter::F050, "TENTH  "));
  f.t.keyboard.type("new\ry");
  checked = false;
  f.line.beforeRequest = [&] {
    EXPECT_EQ(f.readFile("NEW.PMF"), saved);  // the old file has its name while the save runs
    checked = true;
  };
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_TRUE(checked);
  EXPECT_EQ(f.readFile("NEW.BAK"), saved);
  EXPECT_EQ(f.readFile("NEW.PMF").size(), 5u * kRecordSize);
  for (const auto& e : std::filesystem::directory_iterator(f.dir.path))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// A folder that has the name is no memory file to replace: refused with the reason, the name
// asked again, nothing sent.
TEST(SaveRadioMemories, AFolderOfThatNameIsRefused) {
  TransferFixture f;
  std::filesystem::create_directory(f.path("NEW.PMF"));
  f.t.keyboard.type("new\ry");  // the console asks to overwrite what has the name
  EXPECT_FALSE(f.run(saveRadioMemories, false));
  EXPECT_TRUE(f.t.keyboard.waits.back().shows("NEW.PMF is a folder or a device"))
      << f.t.keyboard.waits.back().screen;
  EXPECT_TRUE(f.t.keyboard.waits.back().shows("Enter Filename :"));
  EXPECT_TRUE(f.wire.empty());
  EXPECT_TRUE(std::filesystem::is_directory(f.path("NEW.PMF")));
}

// The hidden temporary files of saves killed outright are removed by the next save in the
// folder; one a running save holds is left alone.
TEST(SaveRadioMemories, TheTemporaryFilesOfKilledSavesGoWithTheNextSave) {
  TransferFixture f;
  f.writeFile(".OLD.PMF.Ab12Cd", "left by a killed save");
  f.writeFile(".OLD.BAK.Xy34Zw", "left by a killed save");
  f.writeFile(".notes.txt", "the operator's own");
  std::filesystem::path running;
  const auto held = createTemporaryRecordFile(f.dir.path, "HELD.PMF", running);
  f.t.keyboard.type("new\r");
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_FALSE(std::filesystem::exists(f.path(".OLD.PMF.Ab12Cd")));
  EXPECT_FALSE(std::filesystem::exists(f.path(".OLD.BAK.Xy34Zw")));
  EXPECT_TRUE(std::filesystem::exists(f.path(".notes.txt")));
  EXPECT_TRUE(std::filesystem::exists(running));
}

// A name a killed save claimed (empty, marked, held by nobody) is no file to overwrite; a name
// that differs from one file only in capitals replaces that file, as the open opens it, and one
// that matches several is refused, naming them.
TEST(SaveRadioMemories, TheNameIsTheFileTheOpenWouldOpen) {
  {
    TransferFixture f;
    claimRecordFile(f.path("TERMA.PMF"), "TERMA.PMF").reset();
    f.t.keyboard.type("terma\r");
    ASSERT_TRUE(f.run(saveRadioMemories, false));
    EXPECT_FALSE(f.t.keyboard.everShowed("already exists"));
    EXPECT_FALSE(std::filesystem::exists(f.path("TERMA.BAK")));
  }
  const std::string old = recordBytes(record(1, "09", "14", "2000", "CW  ", "2.4", "OLD    "));
  {
    TransferFixture f;
    f.fillRadio();
    f.writeFile("club.pmf", old);
    f.t.keyboard.type("club\ry");
    ASSERT_TRUE(f.run(saveRadioMemories, false));
    EXPECT_TRUE(f.t.keyboard.everShowed("club.pmf     already exists. Overwrite Y/N?"));
    EXPECT_EQ(f.readFile("club.pmf").size(), 4u * kRecordSize);
    EXPECT_EQ(f.readFile("club.BAK"), old);
    EXPECT_FALSE(std::filesystem::exists(f.path("CLUB.PMF")));
  }
  TransferFixture f;
  f.writeFile("club.pmf", old);
  f.writeFile("Club.PMF", old);
  f.t.keyboard.type("club\r").key(kEsc);
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_TRUE(f.t.keyboard.everShowed("CLUB.PMF names 2 files here that differ only in capitals"));
  EXPECT_TRUE(f.t.keyboard.everShowed("club.pmf): save under another name, or rename one"));
  EXPECT_TRUE(f.wire.empty());
  EXPECT_EQ(f.readFile("club.pmf"), old);
}

// The names in the folder but for the fixture's own: a failed save leaves no temporary file.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A save that ends before its last channel, at the first, a middle or the last one, and twice
// over: the file it would replace is exactly as it was, its backup untouched, the error says
// so, and the old file is the open one again.
TEST(SaveRadioMemories, AFailedSaveKeepsTheFileItWouldReplace) {
  struct Case {
    const char* what;
    int answered;  // status requests answered before the radio falls silent
  };
  for (const Case& c :
       {Case{"at the first channel", 0}, Case{"half-way", 8}, Case{"at the last channel", 61}}) {
    TransferFixture f;
    f.fillRadio();
    const std::string old = recordBytes(record(1, "09", "14", "2000", "CW  ", "2.4", "OLD    "));
    const std::string backup = recordBytes(record(1, "01", "07", "0400", "CW  ", ".50", "BAK    "));
    f.writeFile("PARAGON.PMF", old);
    f.writeFile("PARAGON.BAK", backup);
    f.answeredRequests = c.answered;
    for (int attempt = 1; attempt <= 2; ++attempt) {
      f.t.keyboard.type("\ry");
      try {
        f.run(saveRadioMemories, false);
        ADD_FAILURE() << c.what << ": no fault";
      } catch (const Fault& e) {
        EXPECT_EQ(e.code(), errc::kDeviceTimeout) << c.what;
        EXPECT_NE(std::string(e.what()).find("PARAGON.PMF is as it was before the save"),
                  std::string::npos)
            << e.what();
      }
      EXPECT_EQ(f.readFile("PARAGON.PMF"), old) << c.what << ", attempt " << attempt;
      EXPECT_EQ(f.readFile("PARAGON.BAK"), backup) << c.what << ", attempt " << attempt;
      EXPECT_EQ(filesIn(f.dir.path), (std::vector<std::string>{"PARAGON.BAK", "PARAGON.PMF"}))
          << c.what;
      EXPECT_EQ(f.store.file.fileName, "PARAGON.PMF ") << c.what;
      EXPECT_EQ(f.store.file.recordCount, 1) << c.what;
      EXPECT_EQ(f.store.channelTable[1].alphaTag, "OLD    ") << c.what;
      f.answeredRequests = f.line.requests + c.answered;
    }
  }
}

// Under a new name the whole records read before the failure are kept under that name.
TEST(SaveRadioMemories, AFailedSaveUnderANewNameKeepsTheRecordsReadSoFar) {
  TransferFixture f;
  f.fillRadio();
  // The radio goes silent after channel 07's dump: the first status, 00 to 03, 00 to 02 asked
  // again (with 03 selected between), then 04 to 07 each after 03.
  f.answeredRequests = 1 + 4 + 5 + 4 * 2;
  f.t.keyboard.type("new\r");
  try {
    f.run(saveRadioMemories, false);
    FAIL() << "no fault";
  } catch (const Fault& e) {
    EXPECT_EQ(e.code(), errc::kDeviceTimeout);
    EXPECT_NE(std::string(e.what()).find("the 2 memories read before it are kept in NEW.PMF"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(f.readFile("NEW.PMF"),
            recordBytes(record(1, "03", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
                recordBytes(record(2, "07", "07", "1500", "LSB ", "1.8", "       ")));
  EXPECT_EQ(filesIn(f.dir.path), std::vector<std::string>{"NEW.PMF"});
  EXPECT_TRUE(f.store.file.isOpen());
}

// A full disk in the middle of a save: the old file stays, no half file anywhere.
TEST(SaveRadioMemories, AFullDiskKeepsTheOldFile) {
  TransferFixture f;
  f.fillRadio();
  testing::WriteFailure failure{3};
  testing::useFailingFiles(f.store, failure);
  const std::string old = recordBytes(record(1, "09", "14", "2000", "CW  ", "2.4", "OLD    "));
  f.writeFile("PARAGON.PMF", old);
  f.t.keyboard.type("\ry");
  EXPECT_THROW(f.run(saveRadioMemories, false), Fault);
  EXPECT_EQ(f.readFile("PARAGON.PMF"), old);
  EXPECT_EQ(filesIn(f.dir.path), std::vector<std::string>{"PARAGON.PMF"});
}

// A save that ends replaces the file and keeps the old one under its backup name, the lock
// going with the new file.
TEST(SaveRadioMemories, ASaveThatEndsKeepsTheOldFileAsItsBackup) {
  TransferFixture f;
  f.fillRadio();
  const std::string old = recordBytes(record(1, "09", "14", "2000", "CW  ", "2.4", "OLD    "));
  f.writeFile("PARAGON.PMF", old);
  f.t.keyboard.type("\ry");
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_EQ(f.readFile("PARAGON.BAK"), old);
  EXPECT_EQ(f.readFile("PARAGON.PMF").size(), 4u * kRecordSize);
  EXPECT_EQ(filesIn(f.dir.path), (std::vector<std::string>{"PARAGON.BAK", "PARAGON.PMF"}));
  EXPECT_FALSE(openRecordFile(f.path("PARAGON.PMF"), "PARAGON.PMF")->lock());
}

// A file that another program holds open is not saved over: the refusal says why, the name is
// asked again, and nothing is sent to the radio.
// Links planted at the name, at its backup name or where a temporary file might go redirect
// nothing: a link at the name is refused, the others are replaced as names, never followed.
TEST(SaveRadioMemories, APlantedLinkRedirectsNothing) {
  TransferFixture f;
  f.fillRadio();
  f.writeFile("victim", "KEEP");
  std::filesystem::create_symlink(f.path("victim"), f.path("LINKED.PMF"));
  f.t.keyboard.type("linked\ry");
  EXPECT_FALSE(f.run(saveRadioMemories, false));
  EXPECT_TRUE(f.t.keyboard.waits.back().shows("LINKED.PMF is a link to another file"));
  EXPECT_TRUE(f.wire.empty());

  TransferFixture g;
  g.fillRadio();
  g.writeFile("victim", "KEEP");
  g.writeFile("MINE.PMF", "");
  std::filesystem::create_symlink(g.path("victim"), g.path("MINE.BAK"));
  std::filesystem::create_symlink(g.path("victim"), g.path("MINE.PMF.new"));
  g.t.keyboard.type("mine\ry");
  ASSERT_TRUE(g.run(saveRadioMemories, false));
  EXPECT_EQ(g.readFile("victim"), "KEEP");
  EXPECT_FALSE(std::filesystem::is_symlink(g.path("MINE.BAK")));
  EXPECT_EQ(g.readFile("MINE.PMF").size(), 4u * kRecordSize);
}

TEST(SaveRadioMemories, AFileOpenInAnotherProgramIsNotSavedOver) {
  TransferFixture f;
  f.writeFile("RADIO.PMF", "");
  auto other = openRecordFile(f.path("RADIO.PMF"), "RADIO.PMF");
  ASSERT_TRUE(other->lock());
  f.t.keyboard.type("radio\ry");
  EXPECT_FALSE(f.run(saveRadioMemories, false));
  EXPECT_TRUE(f.t.keyboard.waits.back().shows("Enter Filename :"));
  EXPECT_TRUE(f.t.keyboard.waits.back().shows("RADIO.PMF is open in another program"));
  EXPECT_TRUE(f.wire.empty());
  EXPECT_EQ(filesIn(f.dir.path), std::vector<std::string>{"RADIO.PMF"});
}

struct LoadFixture : TransferFixture {
  using TransferFixture::TransferFixture;
  void openWith(const std::string& bytes) {
    writeFile("T.PMF", bytes);
    open("T.PMF");
  }
};

TEST(LoadRadioMemories, SendsEveryRecordInFileOrderAfterTheDisplaySelection) {
  struct Case {
    int displayPresses;  // "B" pressed on the radio before: TAG, DATE, TIME
    const char* selection;
  };
  for (const Case& c : {Case{0, ""}, Case{1, "BB"}, Case{2, "B"}}) {
    LoadFixture f;
    for (int i = 0; i < c.displayPresses; ++i) f.radio.receive('B');
    f.openWith(recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
               recordBytes(record(2, "02", "07", "1500", "RTTY", ".25", "       ")) +
               recordBytes(record(3, "09", "21", "2000", "CW  ", ".50", "SECOND ")));
    f.t.keyboard.type("y");
    const double start = f.t.clock.now;
    ASSERT_TRUE(f.run(loadRadioMemories, false));
    // Each record's tag only once the dump shows its channel, then CLEAR and the status that
    // shows the tag.
    const std::string keys =
        "14W2300OS<07\\@N?GOAGG=\\"
        "7W1500PXPV<02\\@GGGGGGG=\\"
        "21W2000PU<09\\@;PN>BOG=\\";
    EXPECT_EQ(f.wire, std::string("=\\") + c.selection + keys) << c.displayPresses;
    const auto sent = static_cast<double>(
        std::count_if(f.wire.begin(), f.wire.end(), [](char k) { return k != '\\'; }));
    EXPECT_NEAR(f.t.clock.now - start, sent * 0.5, 1e-3);
    EXPECT_EQ(f.t.at(15, 11, 8), "SELECT:?");
    EXPECT_EQ(f.promptAtView[1].substr(0, 27), "Loading memory channel [ 7]");
  }
  // The radio holds the records.
  LoadFixture f;
  f.openWith(recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")));
  f.t.keyboard.type("y");
  ASSERT_TRUE(f.run(loadRadioMemories, false));
  EXPECT_EQ(f.radio.memory(7).setting.frequency, 1423000);
  EXPECT_EQ(f.radio.memory(7).tag, "CQ DX  ");
}

// A file that holds one channel twice (the programs write none) would leave the radio with the
// second record only, and a check would call the first as in the radio: a load and an update
// refuse it before any key and name both records.
TEST(LoadRadioMemories, AFileThatHoldsAChannelTwiceIsRefusedBeforeAnyKey) {
  for (const auto transfer : {loadRadioMemories, updateRadioMemories}) {
    LoadFixture f;
    f.openWith(recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
               recordBytes(record(2, "02", "07", "1500", "RTTY", ".25", "       ")) +
               recordBytes(record(3, "07", "21", "2000", "CW  ", ".50", "SECOND ")));
    f.t.keyboard.type("y");
    ASSERT_TRUE(f.run(transfer, false));
    EXPECT_EQ(f.wire, "");
    const bool load = transfer == loadRadioMemories;
    EXPECT_EQ(f.noticeText(), std::string("T.PMF holds channel 07 in records 1 and 3: nothing ") +
                                  (load ? "loaded" : "sent") + "; change one of each (E) and " +
                                  (load ? "load" : "update") + " again");
    EXPECT_FALSE(f.radio.memory(7).used);
  }
}

TEST(LoadRadioMemories, QuestionProgressAndEmptyFiles) {
  const std::string one = recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  "));
  struct Case {
    const char* what;
    const ProgramForm* form;
    std::string file;
    const char* keys;
    const char* shown;  // on the prompt line at the first status view, or at the end
    const char* wire;
  };
  const std::vector<Case> cases = {
      {"the question", &torvekForm(), one, "", "Load 1 memories in T.PMF        Y/N?", ""},
      {"N sends nothing", &torvekForm(), one, "n", "SELECT:?", ""},
      {"Esc sends nothing", &veltranForm(), one, "\x1b", "        ", ""},
      {"the utility's progress", &veltranForm(), one, "y",
       "Loading record [ 1], Memory channel [07]", nullptr},
      {"the utility refuses an empty file", &veltranForm(), "", "", "File empty. Press spacebar.",
       ""},
      {"the console asks with a count of 0", &torvekForm(), "", "",
       "Load 0 memories in T.PMF        Y/N?", ""},
      {"and on Y only clears and selects the display", &torvekForm(), "", "y", "SELECT:?", "=\\"},
  };
  for (const auto& c : cases) {
    LoadFixture f(*c.form);
    f.openWith(c.file);
    f.t.keyboard.type(c.keys);
    f.run(loadRadioMemories, true);
    const std::string& line = f.promptAtView.size() > 1
                                  ? f.promptAtView[1]
                                  : f.t.at(c.form->promptRow, c.form->promptColumn, 41);
    EXPECT_EQ(line.substr(0, std::string_view(c.shown).size()), c.shown) << c.what;
    if (c.wire) {
      EXPECT_EQ(f.wire, c.wire) << c.what;
    }
  }
}

// A damaged record is not typed at all: the good ones are, and after the load the message area
// names each one left out, until the next key.
TEST(LoadRadioMemories, ADamagedRecordIsNotTypedAndIsNamed) {
  struct Case {
    const char* what;
    MemoryRecord r;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a channel of other bytes", record(2, "\xdb\x1b", "14", "2300", "USB ", "2.4", "X      "),
       "record 2: channel \\xdb\\x1b is not 00 to 61"},
      {"channel 62", record(2, "62", "14", "2300", "USB ", "2.4", "X      "),
       "record 2: channel 62 is not 00 to 61"},
      {"a frequency of other bytes", record(2, "05", "1A", "2300", "USB ", "2.4", "X      "),
       "record 2: frequency 1A.2300 is not a frequency"},
      {"below 0.1 MHz", record(2, "05", "00", "0900", "USB ", "2.4", "X      "),
       "record 2: frequency 00.0900 MHz is not 0.1 to 29.9999 MHz"},
      {"above 29.9999 MHz", record(2, "05", "30", "0000", "USB ", "2.4", "X      "),
       "record 2: frequency 30.0000 MHz is not 0.1 to 29.9999 MHz"},
  };
  const MemoryRecord good = record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ");
  for (const auto& c : cases) {
    LoadFixture f;
    f.openWith(recordBytes(good) + recordBytes(c.r) +
               recordBytes(record(3, "09", "07", "1500", "LSB ", "2.4", "       ")));
    f.t.keyboard.type("y");
    f.run(loadRadioMemories, false);
    const MemoryRecord third = record(3, "09", "07", "1500", "LSB ", "2.4", "       ");
    EXPECT_EQ(f.wire, "=\\" + storeKeys(good) + "\\" + tagKeys(good) + "=\\" + storeKeys(third) +
                          "\\" + tagKeys(third) + "=\\")
        << c.what;
    EXPECT_EQ(f.noticeText(), std::string("2 records loaded from T.PMF; not loaded: ") + c.reason +
                                  "; V verifies them against the radio (about 0:04)")
        << c.what;
  }
}

TEST(LoadRadioMemories, ManyDamagedRecordsAreCountedWhereTheyDoNotFit) {
  LoadFixture f;
  std::string bytes;
  for (int n = 1; n <= 20; ++n)
    bytes += recordBytes(record(n, "99", "14", "2300", "USB ", "2.4", "       "));
  f.openWith(bytes);
  f.t.keyboard.type("y");
  f.run(loadRadioMemories, false);
  const std::string notice = f.t.row(17) + f.t.row(18) + f.t.row(19) + f.t.row(20);
  EXPECT_NE(notice.find("0 records loaded from T.PMF; not loaded: record 1: channel 99 is not 00 "
                        "to 61;"),
            std::string::npos)
      << notice;
  EXPECT_NE(notice.find("more"), std::string::npos) << notice;
  EXPECT_EQ(f.wire, "=\\");  // only the CLEAR and the status before the load
}

// Each transfer shows on the message area's first row how far it is and what is left, and says
// what was done when it ends, until the next key.
TEST(Transfers, TheProgressRowAndTheClosingLine) {
  TransferFixture f;
  f.fillRadio();
  std::vector<std::string> rows;
  f.t.keyboard.type("mine\r");
  const auto keep = [&] { rows.push_back(f.t.row(17)); };
  f.session.settings.verify = 0;
  ASSERT_TRUE(testing::runScript([&] {
    saveRadioMemories(f.session, [&] {
      f.view()();
      keep();
    });
  }));
  ASSERT_GE(rows.size(), 62u);
  EXPECT_EQ(rows[1].rfind("channel 00 · 1 of 62 · about", 0), 0u) << rows[1];  // after the first
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
    return row.rfind("channel 36 · 37 of 62 · about", 0) == 0;
  }));
  EXPECT_NE(rows[1].find("Esc stops after this channel"), std::string::npos);
  EXPECT_EQ(f.noticeText(), "62 channels read, 4 in use, saved to MINE.PMF");
  // Saved over: the old file's name is said; the next key takes the line away.
  f.t.keyboard.type("mine\ry");
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_EQ(f.noticeText(),
            "62 channels read, 4 in use, saved to MINE.PMF (the old file is kept as MINE.BAK)");
  f.t.keyboard.type("y");
  ASSERT_TRUE(f.run(loadRadioMemories, false));
  EXPECT_EQ(f.noticeText(),
            "4 records loaded from MINE.PMF; V verifies them against the radio (about 0:07)");
  f.t.keyboard.type("yy");
  ASSERT_TRUE(f.run(erase, false));
  EXPECT_EQ(f.noticeText(), "all 62 channels erased");
  // A radio without memories: the save says so.
  f.t.keyboard.type("none\r");
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_EQ(f.noticeText(), "the radio has no memories in use; NONE.PMF is empty");
}

// Esc asks whether to stop; Y stops between two channels, never inside one's keys. A stopped
// save is a failed one (the old file stays); a stopped load or erase says what was done.
TEST(Transfers, EscStopsBetweenChannels) {
  {
    TransferFixture f;
    f.fillRadio();
    const std::string old = recordBytes(record(1, "09", "14", "2000", "CW  ", "2.4", "OLD    "));
    f.writeFile("PARAGON.PMF", old);
    f.t.keyboard.typedDuringTransfers = true;
    f.t.keyboard.type("\ry").key(kEsc).type("y");
    ASSERT_TRUE(f.run(saveRadioMemories, false));
    EXPECT_EQ(f.wire, "=\\:00\\");  // the first status, channel 00 whole, then it stopped
    EXPECT_EQ(f.readFile("PARAGON.PMF"), old);
    EXPECT_EQ(f.noticeText(), "stopped after channel 00: PARAGON.PMF is as it was before the save");
  }
  {
    LoadFixture f;
    f.openWith(recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
               recordBytes(record(2, "09", "07", "1500", "LSB ", "2.4", "       ")));
    f.t.keyboard.typedDuringTransfers = true;
    f.t.keyboard.type("y").key(kEsc).type("n");  // N goes on
    ASSERT_TRUE(f.run(loadRadioMemories, false));
    EXPECT_EQ(f.noticeText(),
              "2 records loaded from T.PMF; V verifies them against the radio (about 0:04)");
    f.t.keyboard.type("y").key(kEsc).type("y");
    ASSERT_TRUE(f.run(loadRadioMemories, false));
    EXPECT_EQ(f.noticeText(),
              "stopped after record 1: 1 record loaded from T.PMF; records 2 to 2 were not");
  }
  {
    TransferFixture f;
    f.t.keyboard.typedDuringTransfers = true;
    f.t.keyboard.type("yy").key(kEsc).type("y");
    ASSERT_TRUE(f.run(erase, false));
    EXPECT_EQ(f.wire, "=\\:00\\");  // every channel is read before the first is erased
    EXPECT_EQ(f.noticeText(), "stopped while the radio's channels were read: nothing erased");
  }
}

TEST(EraseAllMemories, TwoQuestionsThenEveryChannel) {
  struct Case {
    const char* what;
    const char* keys;
    bool alert;
    int errorTones;
    bool erased;
  };
  const std::vector<Case> cases = {
      {"N at the first question", "n", false, 0, false},
      {"Esc at the first question", "\x1b", false, 0, false},
      {"Esc is refused at the second question, N ends", "y\x1bn", true, 1, false},
      {"Y and Y", "yy", true, 0, true},
  };
  for (const auto& c : cases) {
    TransferFixture f;
    f.fillRadio();
    f.t.keyboard.type(c.keys);
    ASSERT_TRUE(f.run(erase, false)) << c.what;
    EXPECT_EQ(f.t.speaker.count(kAlertNote) == 1, c.alert) << c.what;
    EXPECT_EQ(f.t.speaker.count(100), c.errorTones) << c.what;
    // CLEAR and the first status, then each channel shown with its status; then the four that
    // hold a memory each shown again and erased, with CLEAR after the erase. Nothing is stored.
    EXPECT_EQ(f.radio.memory(61).used, !c.erased) << c.what;
    if (!c.erased) {
      EXPECT_EQ(f.wire, "") << c.what;
      continue;
    }
    EXPECT_EQ(f.wire.rfind("=\\:00\\", 0), 0u);
    EXPECT_EQ(f.wire.find('<'), std::string::npos);
    for (int n = 0; n < 62; ++n)
      EXPECT_NE(f.wire.find(":" + twoDigits(n) + "\\"), std::string::npos);
    for (const char* erase : {":03\\:03XD=\\", ":07\\:07XD=\\", ":08\\:08XD=\\"})
      EXPECT_NE(f.wire.find(erase), std::string::npos) << erase;
    EXPECT_EQ(f.wire.substr(f.wire.size() - 11), ":61\\:61XD=\\");
    EXPECT_EQ(f.t.at(15, 11, 27), "Erasing memory channel [61]");
    EXPECT_EQ(f.noticeText(), "all 62 channels erased");
  }
}

// A locked channel does not take the erase: the dump after it still shows its memory, and the
// closing line names it rather than saying that all went.
TEST(EraseAllMemories, LockedChannelsAreNamedAsKept) {
  TransferFixture f;
  f.fillRadio();
  for (int channel : {3, 61}) f.lock(channel, f.radio.memory(channel));
  f.t.keyboard.type("yy");
  ASSERT_TRUE(f.run(erase, false));
  EXPECT_TRUE(f.radio.memory(3).used && f.radio.memory(61).used);
  EXPECT_FALSE(f.radio.memory(7).used);
  EXPECT_EQ(f.noticeText(),
            "2 of 4 channels in use erased; channels 03 and 61 still hold their memories (locked "
            "in the radio, or keys lost on the line: a lost X locks them)");
}

TEST(EraseAllMemories, TheUtilityAsksTheSecondTimeInItsWordsAndShowsTheStatus) {
  TransferFixture f(veltranForm());
  f.t.keyboard.type("y");
  EXPECT_FALSE(f.run(erase, false));
  EXPECT_EQ(f.t.at(12, 20, 26), "Once more . . . ERASE Y/N?");
  TransferFixture g(veltranForm());
  g.t.keyboard.type("yy");
  ASSERT_TRUE(g.run(erase, false));
  // The channels' statuses, the scratch pad's (nothing in use proves the free ones), then one
  // after the erase.
  EXPECT_TRUE(g.wire.ends_with(":61\\::\\\\")) << g.wire;
}

TEST(EraseAllMemories, TheUtilityWithoutAConnectionOnlySaysSo) {
  TransferFixture f(veltranForm());
  const double start = f.t.clock.now;
  // the port may be open: a connection whose first status failed
  eraseAllMemories(f.session, f.view(), false);
  EXPECT_EQ(f.t.at(12, 20, 27), "PARAGON not connected . . .");
  EXPECT_NEAR(f.t.clock.now - start, 1.0, 1e-3);  // a second at least, whatever the fast delay
  EXPECT_TRUE(f.t.speaker.groups.empty());
}

TEST(Transfers, AFileLoadedIntoAFreshRadioReadsBackTheSame) {
  TransferFixture first;
  first.fillRadio();
  first.radio.setMemory(0, memory(10000, sim::Mode::Am, sim::Filter::F60, "LOW 0  "));
  first.t.keyboard.type("a\r");
  ASSERT_TRUE(first.run(saveRadioMemories, false));
  const std::string saved = first.readFile("A.PMF");
  ASSERT_EQ(saved.size(), 5u * kRecordSize);

  TransferFixture second;  // a fresh radio, with the clock on the time display
  second.radio.receive('B');
  second.radio.receive('B');
  second.writeFile("A.PMF", saved);
  second.open("A.PMF");
  second.t.keyboard.type("y");
  ASSERT_TRUE(second.run(loadRadioMemories, false));
  second.t.keyboard.type("b\r");
  ASSERT_TRUE(second.run(saveRadioMemories, false));
  EXPECT_EQ(second.readFile("B.PMF"), saved);
}

// A record for a channel the radio holds locked: the store is refused, so its tag is not typed
// (it would go to the channel shown, or swallow the next record's digits); after CLEAR it is
// typed once more, refused again, CLEAR is sent in its place, the next record arrives exactly,
// and the closing line names the channel as what the dumps can tell.
TEST(LoadRadioMemories, ALockedChannelIsNamedAndTheNextRecordArrivesExactly) {
  LoadFixture f;
  f.lockFavourite();
  f.radio.setMemory(9, memory(720000, sim::Mode::Lsb, sim::Filter::F18, "40 SSB "));
  f.send(":09;");  // the radio shows channel 09 before the load
  f.openWith(recordBytes(record(1, "04", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
             recordBytes(record(2, "20", "21", "2850", "USB ", "2.4", "TEN    ")));
  f.t.keyboard.type("y");
  ASSERT_TRUE(f.run(loadRadioMemories, false));
  EXPECT_EQ(f.radio.memory(4).setting.frequency, 375000);
  EXPECT_EQ(f.radio.memory(4).tag, "80 NET ");
  EXPECT_EQ(f.radio.memory(9).tag, "40 SSB ");
  EXPECT_EQ(f.radio.memory(20).setting.frequency, 2128500);
  EXPECT_EQ(f.radio.memory(20).tag, "TEN    ");
  EXPECT_NE(f.wire.find("14W2300OS<04\\=14W2300OS<04\\=21W2850"), std::string::npos) << f.wire;
  EXPECT_EQ(f.noticeText(),
            "1 of 2 records loaded from T.PMF; channel 04 did not take the store twice (locked in "
            "the radio, or keys lost on the line): not loaded; V verifies them against the radio "
            "(about 0:02)");
}

// A snapshot loaded back offers to erase the channels it lists as empty before the load that
// filled them, so that the radio is as it was.
TEST(LoadRadioMemories, ASnapshotLoadedBackOffersToEraseTheChannelsEmptyBefore) {
  LoadFixture f;
  f.session.snapshotDays = 30;
  f.fillRadio();
  f.openWith(recordBytes(record(1, "03", "07", "0300", "CW  ", ".50", "WRONG  ")) +
             recordBytes(record(2, "40", "21", "0000", "USB ", "2.4", "NEW    ")));
  f.t.keyboard.type("y");
  ASSERT_TRUE(f.run(loadRadioMemories, false));
  ASSERT_TRUE(f.radio.memory(40).used);
  const std::vector<SnapshotListed> listed = listedSnapshots(f.dir.path);
  ASSERT_EQ(listed.size(), 1u);
  f.open(listed[0].name);
  f.t.keyboard.type("yy");
  ASSERT_TRUE(f.run(loadRadioMemories, false));
  EXPECT_TRUE(f.t.keyboard.everShowed("channel 40 was empty before: erase it Y/N?"));
  EXPECT_FALSE(f.radio.memory(40).used);
  EXPECT_EQ(f.radio.memory(3).tag, "CQ DX  ");
  EXPECT_NE(f.noticeText().find("channel 40 was empty before: erased again"), std::string::npos)
      << f.noticeText();
}

// A radio that shows the locked channel already (the operator recalled it) would show it after
// the refused store too: another is shown first (the scratch pad, which shows no channel when it
// holds nothing), and the refusal is still seen.
TEST(LoadRadioMemories, ALockedChannelShownBeforeTheLoadIsStillSeen) {
  LoadFixture f;
  f.lockFavourite();
  f.send(":04");
  f.openWith(recordBytes(record(1, "04", "14", "2300", "USB ", "2.4", "CQ DX  ")));
  f.t.keyboard.type("y");
  ASSERT_TRUE(f.run(loadRadioMemories, false));
  EXPECT_EQ(f.radio.memory(4).tag, "80 NET ");
  EXPECT_NE(f.wire.find("::\\14W2300OS<04\\=14W2300OS<04\\="), std::string::npos) << f.wire;
  EXPECT_EQ(f.noticeText(),
            "0 of 1 records loaded from T.PMF; channel 04 did not take the store twice (locked in "
            "the radio, or keys lost on the line): not loaded");
}

// The record's fourth kHz character holds the hundreds of hertz the radio shows: a channel at
// 5.330.50 MHz is saved as 05 3305 and loaded back to 5.330.50.
TEST(Transfers, TheHundredsOfHertzArriveBothWays) {
  TransferFixture first;
  first.radio.setMemory(6, memory(533050, sim::Mode::Usb, sim::Filter::F24, "60M CH3"));
  first.t.keyboard.type("sixty\r");
  ASSERT_TRUE(first.run(saveRadioMemories, false));
  const std::string saved = first.readFile("SIXTY.PMF");
  EXPECT_EQ(saved, recordBytes(record(1, "06", "05", "3305", "USB ", "2.4", "60M CH3")));
  TransferFixture second;
  second.writeFile("SIXTY.PMF", saved);
  second.open("SIXTY.PMF");
  second.t.keyboard.type("y");
  ASSERT_TRUE(second.run(loadRadioMemories, false));
  EXPECT_EQ(second.radio.memory(6).setting.frequency, 533050);
}

// Opening the link sends CLEAR once, so that an entry a program stopped outright left half-typed
// takes no key of this one.
TEST(RadioSession, OpeningTheLinkClearsAHalfTypedEntry) {
  TransferFixture f;
  f.radio.setMemory(0, memory(1423000, sim::Mode::Usb, sim::Filter::F24, "ZERO   "));
  f.send(":");  // a channel selection that a killed save left
  openRadio(f.session);
  EXPECT_EQ(f.wire, "=");
  f.send(":00");  // the next save's first selection takes channel 00, not the scratch pad
  EXPECT_EQ(f.radio.channelShown(), 0);
}

// The radio checked against the file: the records of fillRadio's four channels, one of them
// with its tag changed at the radio, one channel emptied.
struct CheckFixture : LoadFixture {
  CheckFixture() {
    fillRadio();
    openWith(recordBytes(record(1, "03", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
             recordBytes(record(2, "07", "07", "1500", "LSB ", "1.8", "       ")) +
             recordBytes(record(3, "08", "00", "5000", "RTTY", ".25", "NET 1  ")) +
             recordBytes(record(4, "61", "28", "9990", "CW  ", ".50", "BEACON ")));
  }
};

TEST(VerifyRadioMemories, SaysWhichChannelsDifferAndHow) {
  CheckFixture f;
  ASSERT_TRUE(f.run(verifyRadioMemories, false));
  EXPECT_EQ(f.noticeText(), "4 of 4 channels as in T.PMF");
  EXPECT_EQ(f.wire, "=\\:03\\:07\\:08\\:61\\");  // the first status, then each channel read
  sim::Memory changed = f.radio.memory(3);
  changed.tag = "       ";
  f.radio.setMemory(3, changed);
  f.radio.setMemory(8, sim::Memory{});
  f.t.keyboard.type("c ");  // on the screen, as the listing shows its lines
  ASSERT_TRUE(f.run(verifyRadioMemories, false));
  EXPECT_TRUE(f.t.keyboard.everShowed("channel 08: empty in the radio"));
  EXPECT_TRUE(f.t.keyboard.everShowed(" 2 channels differ.  Press spacebar"));
  std::string printed;
  f.session.openPrinter = testing::bufferPrinter(printed);
  f.t.keyboard.type("p");  // and on the printer
  ASSERT_TRUE(f.run(verifyRadioMemories, false));
  EXPECT_EQ(printed,
            "PARAGON memory check: T.PMF against the radio\r\n\r\n"
            "channel 03: tag 'CQ DX  ' in the file, '       ' in the radio\r\n"
            "channel 08: empty in the radio\r\n\x0c");
  EXPECT_EQ(f.noticeText(),
            // (the notice's rows read with their runs of blanks as one)
            "2 of 4 channels differ from T.PMF: channel 03: tag 'CQ DX ' in the file, ' ' in the "
            "radio; channel 08: empty in the radio");
}

TEST(UpdateRadioMemories, SendsOnlyWhatDiffersAndReadsItBack) {
  {
    CheckFixture f;
    f.t.keyboard.type("y");
    ASSERT_TRUE(f.run(updateRadioMemories, false));
    EXPECT_TRUE(f.t.keyboard.everShowed("Update the radio from T.PMF Y/N?"));
    EXPECT_EQ(f.noticeText(), "4 of 4 channels as in T.PMF: nothing sent");
    EXPECT_EQ(f.wire, "=\\:03\\:07\\:08\\:61\\");
  }
  {
    CheckFixture f;
    f.radio.setMemory(8, sim::Memory{});
    sim::Memory favourite = f.radio.memory(61);
    favourite.tag = "OTHER  ";
    f.lock(61, favourite);
    f.wire.clear();
    f.t.keyboard.type("yy");
    ASSERT_TRUE(f.run(updateRadioMemories, false));
    EXPECT_TRUE(f.t.keyboard.everShowed("2 channels differ: send them Y/N?"));
    EXPECT_EQ(f.radio.memory(8).setting.frequency, 50000);
    EXPECT_EQ(f.radio.memory(8).tag, "NET 1  ");
    EXPECT_EQ(f.radio.memory(61).tag, "OTHER  ");
    EXPECT_EQ(f.noticeText(),
              "2 of 4 channels differed: 1 verified; channel 61 did not take the store twice "
              "(locked in the radio, or keys lost on the line): not changed");
    // The reading (channel 07 selected between the free 08 and 61, so that the dump of no
    // channel proves 08 free); channel 08's record typed and read back (the VFO holds what the
    // store put there, so the dump that shows it is its memory);
    // channel 61 refused twice, with CLEAR after each, and read once more: it holds what it held.
    const std::string check = "=\\:03\\:07\\:08\\:07\\:61\\";
    ASSERT_EQ(f.wire.rfind(check, 0), 0u) << f.wire;
    EXPECT_EQ(f.wire.substr(check.size()),
              "W5000PXPV<08\\@" +
                  tagKeys(record(3, "08", "00", "5000", "RTTY", ".25", "NET 1  ")).substr(1) +
                  "=\\:08\\28W9990PU<61\\=28W9990PU<61\\=:61\\");
  }
}

// The update writes into the radio only when asked, twice: before its check, and with what
// the check found.
TEST(UpdateRadioMemories, AsksBeforeAndAfterItsCheck) {
  struct Case {
    const char* keys;
    const char* wire;
    const char* said;
  };
  for (const Case& c : {
           Case{"n", "", nullptr},
           Case{"\x1b", "", nullptr},
           Case{"yn", "=\\:03\\:07\\:08\\:07\\:61\\", "1 of 4 channels differed: nothing sent"},
       }) {
    CheckFixture f;
    f.radio.setMemory(8, sim::Memory{});
    f.wire.clear();
    f.t.keyboard.type(c.keys);
    ASSERT_TRUE(f.run(updateRadioMemories, false)) << c.keys;
    EXPECT_EQ(f.wire, c.wire) << c.keys;
    EXPECT_FALSE(f.radio.memory(8).used) << c.keys;
    if (!c.said) continue;
    EXPECT_EQ(f.noticeText(), c.said) << c.keys;
    EXPECT_TRUE(f.t.keyboard.everShowed("1 channel differs: send it Y/N?"));
  }
}

// Esc stops a verify or an update between two channels, as it stops the transfers, and the
// closing line says how far it got.
TEST(UpdateRadioMemories, EscStopsBetweenChannelsAndSaysHowFar) {
  CheckFixture f;
  f.radio.setMemory(61, sim::Memory{});
  f.t.keyboard.typedDuringTransfers = true;
  f.t.keyboard.type("y").key(kEsc).type("y");
  ASSERT_TRUE(f.run(updateRadioMemories, false));
  EXPECT_EQ(f.wire, "=\\:03\\");  // the first status and channel read, then it stopped
  EXPECT_EQ(f.noticeText(),
            "stopped after record 1 of 4: 1 of 1 channels as in T.PMF: nothing sent");
  EXPECT_FALSE(f.radio.memory(61).used);
}

// While a transfer steps through the channels, the statuses it reads are not published: the
// network's reads go on answering the radio as the operator had it; the moment it ends, the
// last status is, however long the operator stays in the menu.
TEST(Transfers, TheChannelsATransferStepsThroughAreNotPublished) {
  CheckFixture f;
  int published = 0;
  f.session.statusSeen = [&](const DecodedStatus* status) {
    if (status) ++published;
  };
  const DecodedStatus* last = nullptr;
  f.session.statusSeen = [&](const DecodedStatus* status) {
    if (status) ++published;
    last = status;
  };
  f.t.keyboard.type("x\r");
  ASSERT_TRUE(f.run(saveRadioMemories, false));
  EXPECT_EQ(published, 1);  // once, as the save ends: the radio showing channel 61
  ASSERT_TRUE(last);
  EXPECT_EQ(last->channel, 61);
  ASSERT_TRUE(f.run(verifyRadioMemories, false));
  f.t.keyboard.type("y");
  ASSERT_TRUE(f.run(loadRadioMemories, false));
  EXPECT_EQ(published, 3);
}

}  // namespace
}  // namespace paragon
