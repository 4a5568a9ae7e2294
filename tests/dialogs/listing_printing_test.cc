/*
 * Checks the printed memory table and the on-screen record listing against exact text. Each
 * file-based test writes a memory file through its fixture, opens it into the store, then renders
 * the store either to a string through a printer that collects its output or to a simulated
 * screen. Whole printouts are compared with golden files, single lines with literals. Dialog tests
 * queue keys beforehand; runScript lets a test stop at the first wait with no key left and inspect
 * the screen as it stands there.
 */
#include <gtest/gtest.h>

#include "console/torvek_form.h"
#include "dialogs/listing.h"
#include "dialogs/printing.h"
#include "memfile/memfile_fixture.h"
#include "platform/fault.h"
#include "platform/printer_spool.h"
#include "screen/screen_ops.h"
#include "support/buffer_printer.h"
#include "support/temp_dir.h"
#include "utility/veltran_form.h"

namespace paragon {
namespace {

using testing::MemfileFixture;
using testing::record;
using testing::recordBytes;
using testing::ScriptExhausted;

// The expected printout kept beside the test. PARAGON_UPDATE_GOLDEN=1 writes it anew from
// `actual` (to be read by eye before it is committed).
std::string golden(const std::string& name, const std::string& actual = {}) {
  const std::string path = std::string(PARAGON_GOLDEN_DIR) + "/" + name;
  // A call without `actual` never rewrites the file, so the dialog test only reads what the
  // per-order test stored.
  if (std::getenv("PARAGON_UPDATE_GOLDEN") && !actual.empty())
    std::ofstream(path, std::ios::binary) << actual;
  // After an update this reads back the text just written, so the caller's comparison passes
  // whatever the table holds.
  return testing::readFile(path);
}

// Printed text lands in `out`, which must outlive the job. The shared `unread` is static so that a
// job made without `out` still has a valid string to print into after this function returns.
PrintJob job(std::string* out = nullptr) {
  static std::string unread;
  return PrintJob{"K1ABC", "05 Mar  ", 1990, testing::bufferPrinter(out ? *out : unread)};
}

// Five records (an odd count) with two at the same frequency.
struct PrintFixture : MemfileFixture {
  using MemfileFixture::MemfileFixture;
  // The file has to be written before it is opened, since opening is what fills the store. Record
  // 5 has channel 02 and the lowest megahertz of the two added here, so its place differs with the
  // order chosen.
  void fiveRecords() {
    writeFile("PARAGON.PMF",
              testing::threeRecords() +
                  recordBytes(record(4, "10", "21", "2000", "AM  ", "6.0", "       ")) +
                  recordBytes(record(5, "02", "03", "5000", "RTTY", ".25", "NIGHT  ")));
    open("PARAGON.PMF");
  }
};

TEST(PrintTables, GoldenPrintoutInEachOrder) {
  for (const auto& [order, file] : {std::pair{PrintOrder::Channel, "by-channel.prn"},
                                    std::pair{PrintOrder::Frequency, "by-frequency.prn"},
                                    std::pair{PrintOrder::Record, "by-record.prn"}}) {
    PrintFixture f;
    f.fiveRecords();
    // `table` goes to golden() as well, which is what lets an update run store it.
    const std::string table = printedTable(torvekForm(), f.store, order, job());
    EXPECT_EQ(table, golden(file, table)) << file;
  }
}

TEST(PrintTables, EmptyFile) {
  PrintFixture f;
  // Nothing was written under this name, so the table is printed from zero records.
  f.open("EMPTY.PMF");
  const std::string table = printedTable(torvekForm(), f.store, PrintOrder::Channel, job());
  EXPECT_EQ(table, golden("empty.prn", table));
}

TEST(PrintTables, LinesOfTheTable) {
  PrintFixture f;
  f.fiveRecords();
  const std::string table = printedTable(torvekForm(), f.store, PrintOrder::Channel, job());
  std::vector<std::string> lines;
  // Splits at CR LF only, so the bare line feeds at the top stay together as lines[0]. The table
  // must end in CR LF, because each step moves on from the one just found.
  for (std::size_t start = 1; start < table.size();) {  // after the condensed-print code
    const auto end = table.find("\r\n", start);
    lines.push_back(table.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(lines[0], "\n\n\n");
  // The parts add up to 22 + 16 + 21 + 20 + 21 + 18 = 118 columns, the same end as the rule below
  // at 20 + 98.
  EXPECT_EQ(lines[1], std::string(22, ' ') + "A.R.S. K1ABC    " + std::string(21, ' ') +
                          "PARAGON MEMORY TABLE" + std::string(21, ' ') + "FILE: PARAGON.PMF ");
  EXPECT_EQ(lines[2], std::string(20, ' ') + std::string(98, '\xcd'));
  EXPECT_EQ(lines[4], lines[2]);
  EXPECT_EQ(lines[5].size(), 22u + 53 + 53);  // two blocks: the longest line ends at column 128
  EXPECT_EQ(lines[7].size(), 22u + 53);       // the fifth record alone
  EXPECT_EQ(lines[8], lines[2]);
  EXPECT_EQ(lines[9], "");
  // The job's date carries two trailing blanks, yet a single one stands before the year; the count
  // is padded to two places.
  EXPECT_EQ(lines[10], std::string(50, ' ') + "DATE: 05 Mar 1990  MEMORIES USED: [ 5]");
  EXPECT_EQ(lines[12], std::string(22, ' ') + "Notes:");
  EXPECT_EQ(lines.back(), "\x12\x0c");
  EXPECT_EQ(table.front(), '\x0f');
}

// NIGHT is the tag of record 5 in the larger file, so finding it would mean the frequency order
// still held an old entry. The check for 14.200 keeps an empty table from passing.
TEST(PrintTables, AFileOpenedAfterALargerOnePrintsNoneOfItsRecords) {
  PrintFixture f;
  f.fiveRecords();
  f.writeFile("ONE.PMF", recordBytes(record(1, "07", "14", "2000", "CW  ", "2.4", "       ")));
  f.open("ONE.PMF");
  const std::string table = printedTable(torvekForm(), f.store, PrintOrder::Frequency, job());
  EXPECT_EQ(table.find("NIGHT"), std::string::npos);
  EXPECT_NE(table.find("14.200"), std::string::npos);
}

TEST(PrintTables, DialogAsksTheOrderAndPrints) {
  PrintFixture f;
  f.fiveRecords();
  std::string out;
  f.t.keyboard.type("f");
  printTables(f.t.ui, f.store, false, job(&out));
  // Matching the golden file shows that the dialog sends the printer the same text printedTable
  // returns for this order.
  EXPECT_EQ(out, golden("by-frequency.prn"));
  EXPECT_EQ(f.t.at(15, 11, 21), "Printing PARAGON.PMF ");
  EXPECT_NE(f.t.screen.dump().find("5 records sent to the printer"), std::string::npos);
  // Esc at the order question must leave the printer untouched; `out` is cleared first so that the
  // earlier printout can't hide a failure.
  f.t.keyboard.key(kEsc);
  out.clear();
  printTables(f.t.ui, f.store, false, job(&out));
  EXPECT_EQ(out, "");
  // The utility asks only with verify on, and names Mhz its own way.
  PrintFixture v(veltranForm());
  // No key is queued for this fixture, so an order question with verify off would run out of keys
  // and throw.
  v.fiveRecords();
  printTables(v.t.ui, v.store, false, job(&out));
  EXPECT_NE(out.find("Ch   MhzKhz   Mode"), std::string::npos);
}

TEST(PrintTables, APrinterThatFailsRaisesTheDeviceFault) {
  PrintFixture f;
  f.fiveRecords();
  PrintJob failing = job();
  // The command behind the bar exits with status 3. Opening it inside the lambda puts the fault
  // within printTables, after the order has been answered with "c".
  failing.openPrinter = [] { return openPrinter("|exit 3"); };
  f.t.keyboard.type("c");
  try {
    printTables(f.t.ui, f.store, false, failing);
    FAIL();
  } catch (const Fault& e) {
    EXPECT_EQ(e.code(), 25);
  }
  // Here the open itself must throw, as the directory in the path does not exist.
  EXPECT_THROW(openPrinter(f.path("no-such-dir/printer").string()), Fault);
}

// A listing line keeps its columns; the hundreds of hertz a record holds come after them.
TEST(ListRecords, TheHundredsOfHertzComeAfterTheColumns) {
  MemoryRecord r;
  r.recordNumber = 1;
  r.channel = "06";
  r.mhz = "05";
  r.khz = "3305";
  r.mode = "USB ";
  r.xtal = "2.4";
  r.alphaTag = "60M CH3";
  // The columns show three kilohertz digits, 05.330. The fourth digit of "3305" is not zero, so
  // the full 05.3305 is appended; with "3300" nothing is.
  const std::string line = listingLine(torvekForm(), r);
  r.khz = "3300";
  const std::string plain = listingLine(torvekForm(), r);
  EXPECT_EQ(line, plain + "   (05.3305 MHz)");
  EXPECT_NE(plain.find("05.330"), std::string::npos);
  EXPECT_LE(line.size(), 80u);
}

TEST(ListRecords, PagesOfSevenAndTheAgainQuestion) {
  PrintFixture f;
  std::string bytes;
  // Eight records are one more than a page holds, which leaves a second page with a single line.
  for (int i = 1; i <= 8; ++i)
    bytes += recordBytes(record(i, "0" + std::to_string(i), "14", "0000", "USB ", "2.4",
                                "TAG" + std::to_string(i) + "   "));
  f.writeFile("T.PMF", bytes);
  f.open("T.PMF");
  // With no key queued the listing stops at its first prompt, leaving page one in rows 17 to 23.
  testing::runScript([&] { listRecords(f.t.ui, f.store); });
  EXPECT_EQ(f.t.at(15, 11, 41), "Rec#  Ch   MHzKHz   Xtl   Mode   AlphaTag");
  EXPECT_EQ(f.t.at(17, 1, 50), "            1   01   14.000   2.4   USB    TAG1   ");
  EXPECT_EQ(f.t.at(23, 1, 18), "            7   07");
  EXPECT_EQ(f.t.keyboard.waits.back().row, 25);
  EXPECT_EQ(f.t.at(25, 28, 25), "Press <ENTER> to continue");
  // The listing starts over from page one, so old keys and recorded waits are dropped first. The
  // one Enter then leads to page two, where the script runs out at the closing question.
  f.t.keyboard.keys.clear();
  f.t.keyboard.waits.clear();
  f.t.keyboard.type("\r");
  testing::runScript([&] { listRecords(f.t.ui, f.store); });
  EXPECT_EQ(f.t.at(17, 1, 18), "            8   08");
  EXPECT_EQ(f.t.at(18, 1, 50), std::string(50, ' '));  // the rest of the page is blanked
  EXPECT_NE(f.t.row(25).find(" 8 Memories used.  Again Y/N?"), std::string::npos);
  // Enter passes page one and "n" declines another round, so the call returns by itself and needs
  // no runScript.
  f.t.keyboard.type("\rn");
  listRecords(f.t.ui, f.store);
  EXPECT_EQ(f.t.at(15, 11, 8), "SELECT:?");
  EXPECT_EQ(f.t.at(17, 1, 18), std::string(18, ' '));
}

// A page's line fills its row: nothing of a longer line that stood there before is left at its
// end (a record with its hundreds of hertz is longer than one without).
TEST(ListRecords, ALineLeavesNothingOfTheLongerOneBefore) {
  PrintFixture f;
  printAt(f.t.ui, 17, 1, std::string(70, 'x'));
  // runScript must report true: a single short page is finished without waiting for a key.
  ASSERT_TRUE(testing::runScript([&] { pageLines(f.t.ui, {"short"}); }));
  EXPECT_EQ(f.t.row(17), "short" + std::string(75, ' '));
}

TEST(ListRecords, EscAtThePagePromptEndsAtOnce) {
  PrintFixture f;
  std::string bytes;
  for (int i = 1; i <= 7; ++i)
    bytes +=
        recordBytes(record(i, "0" + std::to_string(i), "14", "0000", "USB ", "2.4", "       "));
  f.writeFile("T.PMF", bytes);
  f.open("T.PMF");
  f.t.keyboard.key(kEsc);
  listRecords(f.t.ui, f.store);
  // Exactly one wait means that Esc also skips the "Again" question.
  EXPECT_EQ(f.t.keyboard.waits.size(), 1u);
  EXPECT_EQ(f.t.at(15, 11, 8), "SELECT:?");
}

TEST(ListRecords, AnEmptyFileAsksWithTheCountZero) {
  PrintFixture f;
  f.open("EMPTY.PMF");
  f.t.keyboard.type("n");
  listRecords(f.t.ui, f.store);
  EXPECT_EQ(f.t.keyboard.waits.size(), 1u);
  const std::string question = " 0 Memories used.  Again Y/N?";
  // The question is centred on column 40 and the cursor waits on its last character: 29 characters
  // start at 40 - 14 = 26 and end at 54.
  EXPECT_EQ(f.t.keyboard.waits[0].column,
            40 - static_cast<int>(question.size()) / 2 + static_cast<int>(question.size()) - 1);
}

}  // namespace
}  // namespace paragon
