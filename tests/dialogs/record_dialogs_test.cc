#include "dialogs/record_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "console/torvek_form.h"
#include "dialogs/record_form.h"
#include "memfile/memfile_fixture.h"
#include "platform/cp437.h"
#include "screen/screen_ops.h"
#include "support/notice_check.h"
#include "utility/veltran_form.h"

namespace paragon {
namespace {

using testing::MemfileFixture;
using testing::record;
using testing::recordBytes;
using testing::ScriptExhausted;

using scan::kF10;

struct AddFixture : MemfileFixture {
  using MemfileFixture::MemfileFixture;
  // Runs the add dialog until it returns or the typed keys run out (the screen then shows
  // the moment of the last wait).
  bool add(bool verify = false) {
    return testing::runScript([&] { addRecords(t.ui, store, verify); });
  }
  bool edit(bool verify = false) {
    return testing::runScript([&] { editRecords(t.ui, store, verify); });
  }
};

// A notice takes only the rows its text needs, only rows that show nothing at that moment,
// and when it goes every cell it covered is as it was: on the record form of both programs
// and on a page of the listing.
TEST(Notices, TakeOnlyFreeRowsAndPutBackWhatTheyCovered) {
  const std::function<void(MemfileFixture&)> screens[] = {
      [](MemfileFixture& f) { drawRecordForm(f.t.ui, f.store, "Add"); },
      [](MemfileFixture& f) {  // a listing's page of three records
        for (int row = f.t.ui.form.messageTop; row < f.t.ui.form.messageTop + 3; ++row)
          printAt(f.t.ui, row, 1, "  1   05   14.2500   2.4   USB    DX NET");
      },
  };
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    for (const auto& draw : screens) {
      MemfileFixture f(*form);
      f.open("NEW.PMF");
      draw(f);
      EXPECT_EQ(testing::noticeTrouble(f.t, testing::kTwoRowNotice, 2), "") << form->name;
    }
  }
}

TEST(AddRecords, ARecordIsWrittenByteForByte) {
  AddFixture f;
  f.open("NEW.PMF");
  f.t.keyboard.type("7\t14.2\tcw\t2.4\tab-12\t").extended(kF10).key(kEsc);
  EXPECT_TRUE(f.add());
  EXPECT_EQ(f.readFile("NEW.PMF"),
            recordBytes(record(1, "07", "14", "2000", "CW  ", "2.4", "AB12   ")));
  EXPECT_EQ(f.store.file.recordCount, 1);
  EXPECT_EQ(f.store.file.nextRecord, 2);
  EXPECT_EQ(f.t.row(18), std::string(80, ' '));  // the message area is blanked on leaving
}

// Zeros before the MHz digits are not stored; hundreds of hertz typed after the kHz are.
TEST(AddRecords, ZerosBeforeTheMhzDigitsAreNotStored) {
  for (const auto& [typed, mhz, khz] :
       {std::tuple{"001.5", "01", "5000"}, std::tuple{"014.2", "14", "2000"},
        std::tuple{"5.3305", "05", "3305"}}) {
    AddFixture f;
    f.open("NEW.PMF");
    f.t.keyboard.type(std::string("7\t") + typed + "\tcw\t2.4\t\t").extended(kF10).key(kEsc);
    EXPECT_TRUE(f.add());
    const MemoryRecord r = readRecord(f.store, 1);
    EXPECT_EQ(r.mhz, mhz) << typed;
    EXPECT_EQ(r.khz, khz) << typed;
  }
}

// Going back through a refused channel leaves it refused: the record cannot be saved as
// channel 00 (a load would then overwrite channel 0).
TEST(AddRecords, ARefusedChannelStaysRefused) {
  AddFixture f;
  f.open("NEW.PMF");
  f.t.keyboard.type("99\t7.1\tcw\t2.4\t\t").extended(scan::kPgUp).type("\t\t\t\t\t");
  f.t.keyboard.extended(kF10).key(kEsc);
  f.add();
  EXPECT_EQ(f.store.file.recordCount, 0);
  EXPECT_EQ(f.readFile("NEW.PMF"), "");
}

// The record form's refusals say why on the row both forms leave free, until the next key.
// F10 while a field is refused ends the dialog without the record, as it always has; a notice
// says which field and that nothing was written. Ctrl-W confirms as F10 does, and the form
// says so on its free row.
TEST(AddRecords, AnUnfinishedRecordConfirmedIsNamedAndCtrlWConfirms) {
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    AddFixture f(*form);
    f.open("NEW.PMF");
    f.t.keyboard.type("7\t35\tcw\t2.4\t\t").extended(kF10);
    EXPECT_TRUE(f.add()) << form->name;
    EXPECT_EQ(f.store.file.recordCount, 0) << form->name;
    EXPECT_NE(f.t.screen.dump().find(
                  "the record was not written: the frequency was refused or not entered"),
              std::string::npos)
        << f.t.screen.dump();
    AddFixture g(*form);
    g.open("NEW.PMF");
    g.t.keyboard.type("7\t14.2\tcw\t2.4\tab\t\x17").key(kEsc);
    EXPECT_TRUE(g.add()) << form->name;
    EXPECT_EQ(g.store.file.recordCount, 1) << form->name;
    EXPECT_TRUE(g.t.keyboard.everShowed("Ctrl-W confirms as F10 does")) << form->name;
    EXPECT_EQ(g.t.row(23), std::string(80, ' ')) << form->name;  // put back on leaving
  }
}

TEST(AddRecords, ARefusalSaysWhy) {
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    AddFixture f(*form);
    f.open("NEW.PMF");
    f.t.keyboard.type("99\t");
    f.add();
    EXPECT_TRUE(f.t.keyboard.waits.back().shows("channels are 00 to 61")) << form->name;
    AddFixture g(*form);
    g.open("NEW.PMF");
    g.t.keyboard.type("1\t30\t");
    g.add();
    EXPECT_TRUE(g.t.keyboard.waits.back().shows("frequencies are 0.1 to 29.999 MHz")) << form->name;
  }
}

TEST(AddRecords, FieldChecks) {
  struct Case {
    const char* what;
    const char* keys;  // typed from the channel field; the dialog then waits in the next field
    int row;
    const char* shown;  // at column 42 of the row
    int tones;
  };
  const std::vector<Case> cases = {
      {"channel 7 becomes 07", "7\t", 18, "07", 0},
      {"an empty channel becomes 00", "\t", 18, "00", 0},
      {"channel 62 is refused", "62\t", 18, "√ ", 1},
      {"14.2 becomes 14.200", "1\t14.2\t", 19, "14.200", 0},
      {"14 becomes 14.000", "1\t14\t", 19, "14.000", 0},
      {"014.2 becomes 14.200", "1\t014.2\t", 19, "14.200", 0},
      {"001.5 becomes 01.500", "1\t001.5\t", 19, "01.500", 0},
      {"30 is refused", "1\t30\t", 19, "√     ", 1},
      {"0.05 is refused", "1\t0.05\t", 19, "√     ", 1},
      {"cw becomes CW", "1\t7\tcw\t", 20, "CW  ", 0},
      {"XYZ becomes USB", "1\t7\tXYZ\t", 20, "USB ", 0},
      {"filter 2.5 becomes 6.0", "1\t7\t\t2.5\t", 21, "6.0", 0},
      {"filter .5 becomes 6.0", "1\t7\t\t.5\t", 21, "6.0", 0},
      {"tag ab-12", "1\t7\t\t\tab-12\t", 22, "AB12   ", 0},
      {"an empty tag shows NONE...", "1\t7\t\t\t\t", 22, "NONE...", 0},
  };
  for (const auto& c : cases) {
    AddFixture f;
    f.open("NEW.PMF");
    f.t.keyboard.type(c.keys);
    EXPECT_FALSE(f.add()) << c.what;
    const int width = static_cast<int>(utf8ToCp437(c.shown).size());
    EXPECT_EQ(f.t.at(c.row, 42, width), c.shown) << c.what;
    EXPECT_EQ(f.t.speaker.count(100), c.tones) << c.what;
  }
}

TEST(AddRecords, DuplicateChannelShowsTheRecordAndAsksAgain) {
  AddFixture f;
  f.writeFile("T.PMF", testing::threeRecords());
  f.open("T.PMF");
  f.t.keyboard.type("03\t");
  EXPECT_FALSE(f.add());
  EXPECT_EQ(f.t.at(15, 11, 25), "DUPLICATE: Press spacebar");
  EXPECT_EQ(f.t.at(22, 42, 7), "W1AW   ");
  EXPECT_EQ(f.t.screen.cell(22, 42).attr.foreground(), 15);
  EXPECT_EQ(f.t.at(17, 67, 2), " 3");
  EXPECT_EQ(f.t.speaker.count(100), 1);
  f.t.keyboard.type(" ");  // acknowledged: the form is reset and the channel asked again
  EXPECT_FALSE(f.add());
}

TEST(AddRecords, AChannelSavedInTheSameRunCountsAsUsed) {
  AddFixture f;
  f.open("NEW.PMF");
  f.t.keyboard.type("12\t7.1\t\t\t\t").extended(kF10);  // saved
  f.t.keyboard.type("12\t");                            // the same channel again
  EXPECT_FALSE(f.add());
  EXPECT_EQ(f.t.at(15, 11, 25), "DUPLICATE: Press spacebar");
  EXPECT_EQ(f.store.file.recordCount, 1);
}

TEST(AddRecords, TheNextRecordStartsWithThePreviousFrequency) {
  AddFixture f;
  f.open("NEW.PMF");
  f.t.keyboard.type("1\t7.1\t\t\t\t").extended(kF10);
  f.t.keyboard.type("2\t\t\t\t\t").extended(kF10).key(kEsc);  // Tab accepts 07.100 again
  EXPECT_TRUE(f.add());
  EXPECT_EQ(f.store.file.recordCount, 2);
  const MemoryRecord r = readRecord(f.store, 2);
  EXPECT_EQ(r.frequencyText(), "07.100");
  EXPECT_EQ(r.mode, "USB ");
  EXPECT_EQ(r.xtal, "6.0");
}

TEST(AddRecords, F10Rules) {
  AddFixture f;
  f.open("NEW.PMF");
  f.t.keyboard.type("1\t").extended(kF10);  // in the frequency field: a bell, the same field
  EXPECT_FALSE(f.add());
  EXPECT_EQ(f.t.speaker.bells, 1);
  EXPECT_EQ(f.t.keyboard.waits.back().row, 19);

  AddFixture g;
  g.open("NEW.PMF");
  g.t.keyboard.type("1").extended(kF10);  // before the other fields were passed: leaves
  EXPECT_TRUE(g.add());
  EXPECT_EQ(g.readFile("NEW.PMF"), "");
}

TEST(AddRecords, VerifyOnAsksAndShowsTheHint) {
  AddFixture f;
  f.open("NEW.PMF");
  f.t.keyboard.type("1\t7.1\t\t\t\t");
  EXPECT_FALSE(f.add(true));
  EXPECT_EQ(f.t.at(15, 11, 31), "       F10= Confirm   ESC= Exit");
  f.t.keyboard.keys.clear();
  AddFixture g;
  g.open("NEW.PMF");
  g.t.keyboard.type("1\t7.1\t\t\t\t").extended(kF10).type("e").extended(kF10).type("a");
  EXPECT_TRUE(g.add(true));
  EXPECT_EQ(g.readFile("NEW.PMF"), "");  // E went on editing, A aborted
  AddFixture h;
  h.open("NEW.PMF");
  h.t.keyboard.type("1\t7.1\t\t\t\t").extended(kF10).type("s").key(kEsc);
  EXPECT_TRUE(h.add(true));
  EXPECT_EQ(h.store.file.recordCount, 1);
}

TEST(AddRecords, AFullFileIsRefusedAtOnce) {
  AddFixture f;
  std::string bytes;
  for (int i = 1; i <= 62; ++i)
    bytes += recordBytes(record(i, "00", "14", "0000", "USB ", "2.4", "       "));
  f.writeFile("FULL.PMF", bytes);
  f.open("FULL.PMF");
  f.t.keyboard.key(kEsc);
  EXPECT_TRUE(f.add());
  EXPECT_EQ(f.t.speaker.groups.size(), 1u);
  EXPECT_EQ(f.t.speaker.groups[0].size(), 9u);  // the alert tones
  EXPECT_EQ(f.t.keyboard.waits[0].column, 11 + 12 + 16 - 1);
  EXPECT_EQ(f.readFile("FULL.PMF"), bytes);
}

TEST(AddRecords, TheSaveThatFillsTheFileEndsTheRun) {
  AddFixture f;
  std::string bytes;
  for (int i = 1; i <= 61; ++i)
    bytes += recordBytes(record(i, std::to_string(10 + i % 50).substr(0, 2), "14", "0000", "USB ",
                                "2.4", "       "));
  f.writeFile("T.PMF", bytes);
  f.open("T.PMF");
  f.t.keyboard.type("00\t7.1\t\t\t\t").extended(kF10).key(kEsc);
  EXPECT_TRUE(f.add());
  EXPECT_EQ(f.store.file.recordCount, 62);
  EXPECT_EQ(f.store.channelTable[1].channel, "00");  // tables reloaded
}

struct EditFixture : AddFixture {
  EditFixture() {
    writeFile("T.PMF", testing::threeRecords());
    open("T.PMF");
  }
};

TEST(EditRecords, AnEmptyFileIsRefused) {
  AddFixture f;
  f.open("NEW.PMF");
  f.t.keyboard.type(" ");
  EXPECT_TRUE(f.edit());
  EXPECT_EQ(f.t.speaker.count(100), 1);
  EXPECT_EQ(f.t.keyboard.waits[0].column, 11 + 27 - 1);
}

TEST(EditRecords, RecordNumberPrompt) {
  EditFixture f;
  f.t.keyboard.type("9\r").type("\r");  // 9 is beyond the file: asked again; empty leaves
  EXPECT_TRUE(f.edit());
  EXPECT_EQ(f.t.keyboard.waits.size(), 3u);  // 9, Enter, Enter: no message in between
  EXPECT_EQ(f.t.speaker.groups.size(), 0u);
  EditFixture g;
  g.t.keyboard.type("2").key(kEsc);  // the key that ends the number does not matter
  EXPECT_FALSE(g.edit());
  EXPECT_EQ(g.t.at(18, 42, 2), "01");  // record 2 is shown
  EXPECT_EQ(g.t.at(17, 67, 2), " 2");
}

TEST(EditRecords, ChangingTheTagMarksItAndAllowsF10) {
  EditFixture f;
  f.t.keyboard.type("3\r\t\t\t\tk1abc\t");
  EXPECT_FALSE(f.edit());
  EXPECT_EQ(f.t.at(22, 50, 1), "√");
  EXPECT_EQ(f.t.at(15, 11, 31), "       F10= Confirm   ESC= Exit");
}

TEST(EditRecords, ARewrittenRecordKeepsItsNumberAndPosition) {
  EditFixture f;
  const std::string before = f.readFile("T.PMF");
  f.t.keyboard.type("3\r\t\t\t\tk1abc\t").extended(kF10).type("0\r");
  EXPECT_TRUE(f.edit());
  const std::string after = f.readFile("T.PMF");
  EXPECT_EQ(after.substr(0, 48), before.substr(0, 48));
  EXPECT_EQ(after.substr(48), recordBytes(record(3, "03", "14", "2500", "CW  ", ".50", "K1ABC  ")));
  EXPECT_EQ(f.t.row(18), std::string(80, ' '));
}

TEST(EditRecords, PuttingTheTagBackRemovesTheMarkAndNothingIsWritten) {
  EditFixture f;
  const std::string before = f.readFile("T.PMF");
  // Change the tag, go round to it again and type the stored one back, then F10.
  f.t.keyboard.type("3\r\t\t\t\tk1abc\t\t\t\t\t\x19W1AW\t").extended(kF10);
  EXPECT_FALSE(f.edit());  // waits at the record number prompt again
  EXPECT_EQ(f.t.at(22, 50, 1), " ");
  EXPECT_EQ(f.t.at(15, 11, 36), "Enter record number to edit (1-62) :");
  EXPECT_EQ(f.t.keyboard.waits.back().row, 15);
  EXPECT_EQ(f.readFile("T.PMF"), before);
}

TEST(EditRecords, FieldChecks) {
  struct Case {
    const char* what;
    const char* keys;  // after choosing record 1 (channel 05, 14.250, USB, 2.4)
    int row;
    const char* shown;
    const char* mark;
  };
  const std::vector<Case> cases = {
      {"channel above 61 puts the stored one back", "62\t", 18, "05", " "},
      {"blank channel puts the stored one back", "\x19\t", 18, "05", " "},
      {"a free channel is marked",
       "\x19"
       "9\t",
       18, "09", "√"},
      {"frequency without a point puts the stored one back",
       "\t\x19"
       "14\t",
       19, "14.250", " "},
      {"7.15 becomes 07.150 and is marked",
       "\t\x19"
       "7.15\t",
       19, "07.150", "√"},
      {"014.2 becomes 14.200 and is marked",
       "\t\x19"
       "014.2\t",
       19, "14.200", "√"},
      {"usb for a USB record changes nothing", "\t\tusb\t", 20, "USB ", " "},
      {"lsb is accepted and marked", "\t\tlsb\t", 20, "LSB ", "√"},
      {"filter 2.5 puts the stored one back", "\t\t\t2.5\t", 21, "2.4", " "},
      {"filter 6.0 is marked", "\t\t\t6.0\t", 21, "6.0", "√"},
  };
  for (const auto& c : cases) {
    EditFixture f;
    f.t.keyboard.type("1\r").type(c.keys);
    EXPECT_FALSE(f.edit()) << c.what;
    EXPECT_EQ(f.t.at(c.row, 42, static_cast<int>(std::string_view(c.shown).size())), c.shown)
        << c.what;
    EXPECT_EQ(f.t.at(c.row, 50, 1), c.mark) << c.what;
  }
}

TEST(EditRecords, AChannelHeldByAnotherRecordIsNamed) {
  EditFixture f;
  f.t.keyboard.type("1\r03\t");
  EXPECT_FALSE(f.edit());
  EXPECT_EQ(f.t.at(15, 11, 35), "03 used in record #3 Press spacebar");
  EXPECT_EQ(f.t.speaker.count(100), 1);
  EditFixture g;
  g.t.keyboard.type("1\r03\t ");  // acknowledged: the stored channel is back
  EXPECT_FALSE(g.edit());
  EXPECT_EQ(g.t.at(18, 42, 2), "05");
  EXPECT_EQ(g.t.at(18, 50, 1), " ");
}

TEST(EditRecords, ChangedChannelIsConfirmedWithVerifyOn) {
  EditFixture f;
  f.t.keyboard
      .type(
          "1\ry\x19"
          "9\t\t\t\t\t")
      .extended(kF10)
      .type("yy0\r");
  EXPECT_TRUE(f.edit(true));
  const std::string question = "Channel changed from 05 to 09 Y/N?";
  const int column = 11 + static_cast<int>(question.size()) - 1;
  EXPECT_TRUE(std::any_of(f.t.keyboard.waits.begin(), f.t.keyboard.waits.end(),
                          [&](const auto& w) { return w.row == 15 && w.column == column; }));
  const MemoryRecord r = readRecord(f.store, 1);
  EXPECT_EQ(r.channel, "09");
  EXPECT_EQ(r.recordNumber, 1);
  EXPECT_EQ(f.store.channelTable[3].channel, "09");  // tables reloaded on leaving
}

TEST(EditRecords, WrittenFrequencyKeepsItsZero) {
  EditFixture f;
  f.t.keyboard
      .type(
          "1\r\t\x19"
          "7.15\t")
      .extended(kF10);  // F10 in the mode field: a bell
  f.t.keyboard.type("\t\t\t").extended(kF10).type("0\r");
  EXPECT_TRUE(f.edit());
  const MemoryRecord r = readRecord(f.store, 1);
  EXPECT_EQ(r.mhz, "07");
  EXPECT_EQ(r.khz, "1500");
  EXPECT_EQ(f.t.speaker.bells, 1);
}

// The hundreds of hertz a record holds stay when another field is edited, and follow a
// frequency typed again.
TEST(EditRecords, TheHundredsOfHertzStayUnlessTheFrequencyIsTypedAgain) {
  struct Case {
    const char* what;
    const char* typed;  // after the record number: the fields as edited
    const char* khz;
  };
  for (const Case& c : {Case{"the tag edited", "1\r\t\t\t\tNEW\t", "3305"},
                        Case{"the frequency typed again",
                             "1\r\t\x19"
                             "5.3307\t\t\t\t",
                             "3307"},
                        Case{"another frequency",
                             "1\r\t\x19"
                             "7.15\t\t\t\t",
                             "1500"}}) {
    AddFixture f;
    f.writeFile("H.PMF", recordBytes(record(1, "06", "05", "3305", "USB ", "2.4", "60M CH3")));
    f.open("H.PMF");
    f.t.keyboard.type(c.typed).extended(kF10).type("0\r");
    EXPECT_TRUE(f.edit()) << c.what;
    EXPECT_EQ(readRecord(f.store, 1).khz, c.khz) << c.what;
    // The form shows the kHz; the free row under it says what the record holds beside them.
    EXPECT_TRUE(
        f.t.keyboard.everShowed("frequency 05.3305 MHz: the record keeps the hundreds of hertz"))
        << c.what;
  }
}

TEST(UtilityForm, RecordFormAndMessagesTakeTheUtilitysPlaces) {
  AddFixture f(veltranForm());
  f.writeFile("T.PMF", testing::threeRecords());
  f.open("T.PMF");
  f.t.keyboard.type("03\t");
  EXPECT_FALSE(f.add());
  EXPECT_NE(f.t.row(25).find("DUPLICATE, Press spacebar"), std::string::npos);
  EXPECT_EQ(f.t.at(14, 15, 2), "╔═");            // the framed form
  EXPECT_EQ(f.t.at(15, 50, 11), "Record [ 3]");  // the duplicate's number
  EXPECT_EQ(f.t.at(20, 42, 7), "W1AW   ");       // fields one row block higher
  EXPECT_EQ(f.t.at(17, 22, 20), "Frequency MHz/KHz : ");
  EXPECT_EQ(f.t.speaker.count(50), 1);

  AddFixture g(veltranForm());
  g.writeFile("T.PMF", testing::threeRecords());
  g.open("T.PMF");
  g.t.keyboard.type("1\r03\t");
  EXPECT_FALSE(g.edit());
  EXPECT_NE(g.t.row(25).find("Used in record #3, Press spacebar"), std::string::npos);
  EXPECT_EQ(g.t.keyboard.waits.front().row, 25);  // the record number is asked on row 25
  EXPECT_EQ(g.t.keyboard.waits.front().column, 58);
}

}  // namespace
}  // namespace paragon
