#include "dialogs/open_file_dialog.h"

#include <gtest/gtest.h>

#include "console/torvek_form.h"
#include "memfile/memfile_fixture.h"
#include "platform/fault.h"
#include "platform/record_file.h"
#include "utility/veltran_form.h"

namespace paragon {
namespace {

using testing::MemfileFixture;

TEST(OpenFileDialog, CandidateNames) {
  struct Case {
    const ProgramForm* form;
    const char* typed;
    const char* name;
  };
  for (const Case& c : {Case{&torvekForm(), "ab-1    ", "AB1.PMF     "},
                        Case{&veltranForm(), "ab-1    ", "AB-1.PMF    "},
                        Case{&torvekForm(), "        ", "PARAGON.PMF "},
                        Case{&veltranForm(), "        ", "PARAGON.PMF "},
                        Case{&torvekForm(), "...     ", "PARAGON.PMF "},
                        Case{&torvekForm(), "a/b     ", "AB.PMF      "}})
    EXPECT_EQ(candidateFileName(*c.form, c.typed), c.name) << c.typed;
  try {
    candidateFileName(veltranForm(), "a/b     ");
    FAIL();
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), 64);
  }
}

// A file that another program holds open is refused with the reason and the error tone; the
// file in use stays in use, and the name is asked again.
TEST(OpenFileDialog, AFileOpenInAnotherProgramIsRefused) {
  MemfileFixture f;
  f.writeFile("OLD.PMF", testing::threeRecords());
  f.writeFile("RADIO.PMF", "");
  f.open("OLD.PMF");
  auto other = openRecordFile(f.path("RADIO.PMF"), "RADIO.PMF");
  ASSERT_TRUE(other->lock());
  f.t.keyboard.type("radio\r").key(kEsc);
  openFileDialog(f.t.ui, f.store, false);
  EXPECT_EQ(f.store.file.fileName, "OLD.PMF     ");
  EXPECT_EQ(f.store.file.recordCount, 3);
  EXPECT_EQ(f.t.speaker.count(100), 1);
  EXPECT_TRUE(f.t.keyboard.waits.back().shows("RADIO.PMF is open in another program"));
  EXPECT_TRUE(f.t.keyboard.waits.back().shows("Enter Filename :"));
  EXPECT_EQ(f.t.row(17), std::string(80, ' '));  // the notice went with the next key
  // The same file opened again by the program that holds it is no refusal.
  f.t.keyboard.type("old\r");
  openFileDialog(f.t.ui, f.store, false);
  EXPECT_EQ(f.store.file.recordCount, 3);
}

// While the name is typed, the folder's memory files are listed on free rows (without .PMF),
// and put back when the name is in; a name differs from an existing file only in capitals
// opens that file.
TEST(OpenFileDialog, TheFolderIsListedAndANameMatchesWhateverItsCapitals) {
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    MemfileFixture f(*form);
    f.writeFile("fieldday.pmf", testing::threeRecords());
    f.writeFile("RADIO.PMF", "");
    f.writeFile("notes.txt", "");
    f.t.keyboard.type("fieldday\r");
    openFileDialog(f.t.ui, f.store, false);
    EXPECT_TRUE(f.t.keyboard.waits.front().shows("memory files here: RADIO, fieldday"))
        << form->name << f.t.keyboard.waits.front().screen;
    EXPECT_EQ(f.t.screen.dump().find("memory files here"), std::string::npos) << form->name;
    EXPECT_EQ(f.store.file.path, f.path("fieldday.pmf")) << form->name;
    EXPECT_EQ(f.store.file.recordCount, 3) << form->name;
    EXPECT_FALSE(std::filesystem::exists(f.path("FIELDDAY.PMF"))) << form->name;
  }
}

// A folder at the name is refused with the reason in both programs (the console does not end
// on it), and a name a killed save claimed (empty, marked, held by nobody) opens as a new file.
TEST(OpenFileDialog, AFolderIsRefusedAndAnAbandonedClaimIsMadeAnew) {
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    MemfileFixture f(*form);
    std::filesystem::create_directory(f.path("CLUB.PMF"));
    f.t.keyboard.type("club\r").key(kEsc);
    openFileDialog(f.t.ui, f.store, false);
    EXPECT_FALSE(f.store.file.isOpen()) << form->name;
    EXPECT_TRUE(f.t.keyboard.waits.back().shows("CLUB.PMF is a folder or a device")) << form->name;
  }
  MemfileFixture f;
  claimRecordFile(f.path("TERMA.PMF"), "TERMA.PMF").reset();  // the program killed: nobody holds it
  f.t.keyboard.type("terma\r");
  openFileDialog(f.t.ui, f.store, false);
  ASSERT_TRUE(f.store.file.isOpen());
  EXPECT_EQ(std::filesystem::status(f.path("TERMA.PMF")).permissions() &
                std::filesystem::perms::sticky_bit,
            std::filesystem::perms::none);
}

// A link planted at a memory file's name redirects nothing: it is refused with the reason.
TEST(OpenFileDialog, ALinkAtTheNameIsRefused) {
  MemfileFixture f;
  f.writeFile("victim", "KEEP");
  std::filesystem::create_symlink(f.path("victim"), f.path("RADIO.PMF"));
  f.t.keyboard.type("radio\r").key(kEsc);
  openFileDialog(f.t.ui, f.store, false);
  EXPECT_FALSE(f.store.file.isOpen());
  EXPECT_TRUE(f.t.keyboard.waits.back().shows("RADIO.PMF is a link to another file"));
  EXPECT_EQ(f.readFile("victim"), "KEEP");
}

TEST(OpenFileDialog, VerifyOffOpensOrCreatesWithoutAsking) {
  MemfileFixture f;
  f.writeFile("OLD.PMF", testing::threeRecords());
  f.t.keyboard.type("old\r");
  openFileDialog(f.t.ui, f.store, false);
  EXPECT_EQ(f.store.file.fileName, "OLD.PMF     ");
  EXPECT_EQ(f.store.file.recordCount, 3);
  EXPECT_EQ(f.store.channelTable[1].channel, "01");  // tables loaded
  EXPECT_EQ(f.t.at(15, 11, 8), "SELECT:?");
  f.t.keyboard.type("\r");
  openFileDialog(f.t.ui, f.store, false);
  EXPECT_EQ(f.store.file.fileName, "PARAGON.PMF ");
  EXPECT_TRUE(std::filesystem::exists(f.path("PARAGON.PMF")));
}

TEST(OpenFileDialog, QuestionsWithVerifyOn) {
  MemfileFixture f;
  f.writeFile("OLD.PMF", testing::threeRecords());
  f.open("OLD.PMF");
  // N to the name, N to the create question, then Q: the old file stays open.
  f.t.keyboard.type("x\rn").type("y\rn").type("z\ryq");
  openFileDialog(f.t.ui, f.store, true);
  EXPECT_EQ(f.store.file.fileName, "OLD.PMF     ");
  EXPECT_FALSE(std::filesystem::exists(f.path("Y.PMF")));
  EXPECT_FALSE(std::filesystem::exists(f.path("Z.PMF")));
  // Esc at the name confirmation, and Esc in the name field, change nothing either.
  f.t.keyboard.type("new\r").key(kEsc);
  openFileDialog(f.t.ui, f.store, true);
  f.t.keyboard.key(kEsc);
  openFileDialog(f.t.ui, f.store, true);
  EXPECT_EQ(f.store.file.fileName, "OLD.PMF     ");
  // Y twice creates it.
  f.t.keyboard.type("new\ryy");
  openFileDialog(f.t.ui, f.store, true);
  EXPECT_EQ(f.store.file.fileName, "NEW.PMF     ");
  EXPECT_EQ(f.store.file.recordCount, 0);
}

TEST(OpenFileDialog, QuestionTextsOfBothPrograms) {
  struct Case {
    const ProgramForm* form;
    std::string question;
    int column;  // where the prompt line starts
    int nameColumn;
  };
  for (const Case& c : {Case{&torvekForm(), "File AB.PMF       missing. Create Y/N? ", 11, 27},
                        Case{&veltranForm(), "'AB.PMF      ' missing. Create Y/N?", 20, 35}}) {
    MemfileFixture f(*c.form);
    f.t.keyboard.type("ab\ry");  // then the dialog waits at the create question
    EXPECT_THROW(openFileDialog(f.t.ui, f.store, true), testing::ScriptExhausted);
    EXPECT_EQ(f.t.keyboard.waits.front().column, c.nameColumn);
    EXPECT_EQ(f.t.keyboard.waits.back().column, c.column + static_cast<int>(c.question.size()) - 1);
    EXPECT_EQ(f.t.at(c.form->promptRow, c.column, static_cast<int>(c.question.size())), c.question);
  }
}

}  // namespace
}  // namespace paragon
