/*
 * Drives the exchange code through its whole loop: records go out as CSV text or as a PMF file of
 * 24-byte records, come back in, and are compared byte by byte. An import sorts its findings into
 * separate lists, and the tests check them apart: a refused row gives no record, a notice goes
 * with a record that was kept but changed, a file notice speaks of the file, and a header error
 * means the text could not be read as a table. Most tests are tables of cases in which an empty
 * expected reason stands for success. Those that touch the disk work in their own temporary
 * folder.
 */
#include "exchange/csv_exchange.h"

#include <gtest/gtest.h>

#include "exchange/pmf_io.h"
#include "exchange/tag_text.h"
#include "foundations/field_text.h"
#include "memfile/memfile_fixture.h"
#include "platform/fault.h"
#include "support/temp_dir.h"

namespace paragon::exchange {
namespace {

using testing::record;
using testing::recordBytes;

// One record for each of the six modes, covering all five filters, both end channels 00 and 61,
// and a blank tag. The numbers run 1 to 6 in order because CSV carries no record number: an import
// numbers its records by row, so any other numbering would not survive the round trip.
std::vector<MemoryRecord> sixRecords() {
  return {record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  "),
          record(2, "00", "00", "5000", "AM  ", "6.0", "       "),
          record(3, "61", "28", "9990", "CW  ", ".50", "BEACON "),
          record(4, "12", "07", "0405", "RTTY", ".25", "NET 1  "),
          record(5, "03", "05", "3305", "LSB ", "1.8", "60M    "),
          record(6, "30", "29", "6000", "FM  ", "6.0", "FM RPT ")};
}

// Joins the records with no header or separator, which is exactly the content of a PMF file. No
// records give an empty string, itself a readable PMF.
std::string bytesOf(const std::vector<MemoryRecord>& records) {
  std::string out;
  for (const auto& r : records) out += recordBytes(r);
  return out;
}

const std::string kHeader = "Location,Name,Frequency,Mode,Comment\n";

// Every column the tools parse carries a value they accept: 50W for the power, "filter 2.4" in
// the comment, the frequency to the 100 Hz the record holds.
TEST(CsvExport, EveryRowCarriesEveryColumnTheToolsParse) {
  // The record's "05" and "3305" are MHz and 100 Hz steps: they join to 5.3305 and come out as
  // 5.330500. The channel loses its leading zero, and the mode and tag their padding.
  const std::string csv = exportCsv({record(1, "07", "05", "3305", "USB ", "2.4", "CQ DX  ")});
  // Comparing the whole text pins the column order, the 21 fields and the CRLF ends, as well as
  // the values.
  EXPECT_EQ(csv, std::string(kCsvHeader) + "\r\n" +
                     "7,CQ DX,5.330500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,5.00,,50W,"
                     "filter 2.4,,,,\r\n");
}

TEST(CsvExport, ARecordThatIsNoMemoryIsNamed) {
  struct Case {
    MemoryRecord r;
    const char* reason;  // empty: exported
  };
  // The first record is good and each later one spoils a single field, so the reason can come from
  // that field alone. The channel with a zero byte is built with an explicit length, since a plain
  // literal would end at the zero.
  const std::vector<Case> cases = {
      {record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  "), ""},
      {record(1, "07", "14", "2300", "DV  ", "2.4", "CQ DX  "), "mode 'DV  ' is not one"},
      {record(1, "07", "14", "2300", "USB ", "9.9", "CQ DX  "), "filter '9.9' is not one"},
      // A spreadsheet would run a field that starts with = + - @ as a formula.
      {record(1, "07", "14", "2300", "USB ", "2.4", "=1+1   "), "tag '=1+1   ' holds characters"},
      {record(1, "07", "14", "2300", "USB ", "2.4", "@SUM   "), "tag '@SUM   ' holds characters"},
      {record(1, "07", "14", "2300", "USB ", "2.4", "A\x1b[2J "), "tag 'A\\x1b[2J ' holds"},
      {record(1, std::string("6\0", 2), "14", "2300", "USB ", "2.4", "       "),
       "channel 6\\x00 is not"},
  };
  for (const auto& c : cases) {
    const auto problem = exportProblem(c.r);
    if (*c.reason == '\0') {
      // The message after << is evaluated only when the check fails, and then problem holds a
      // text, so the dereference is valid.
      EXPECT_FALSE(problem) << *problem;
    } else {
      // Must be an ASSERT: the next line dereferences problem.
      ASSERT_TRUE(problem) << c.reason;
      EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    }
  }
}

TEST(CsvExchange, APmfThroughCsvAndBackIsTheSameBytes) {
  testing::TempDir dir;
  const std::filesystem::path first = std::filesystem::path(dir.path) / "A.PMF";
  const std::filesystem::path second = std::filesystem::path(dir.path) / "B.PMF";
  // The first file is written as raw bytes, not through writePmf, so a mistake shared by writer
  // and reader cannot hide.
  testing::writeFile(first, bytesOf(sixRecords()));
  const ImportResult back = importCsv(exportCsv(readPmf(first).records));
  // Indexing refused[0] is valid here because the message is built only when the list is not
  // empty.
  EXPECT_TRUE(back.refused.empty()) << back.refused[0].reason;
  EXPECT_TRUE(back.notices.empty()) << back.notices[0].text;
  // With false an existing file would throw; B.PMF is new in this folder.
  writePmf(second, back.records, false);
  // Equality needs the filter to travel in the comment column: LSB with 1.8 and RTTY with .25
  // would otherwise come back with their mode's usual 2.4.
  EXPECT_EQ(testing::readFile(second), bytesOf(sixRecords()));
}

// As the tools save it (CRLF, "#" lines, every column, 50W), as a hand writes it, with the
// columns shuffled, and as a spreadsheet writes it with semicolons and a decimal comma.
TEST(CsvImport, TheFormsAFileComesIn) {
  // Lines starting with # are skipped both before the header and among the rows. The second row
  // has an offset of 0.600000 but no duplex, and that is accepted. The first has no comment, so
  // its 2.4 comes from the mode.
  const std::string tool =
      "# exported by a memory-programming tool\r\n" + std::string(kCsvHeader) +
      "\r\n"
      "7,CQ DX,14.230000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,5.00,,50W,,,,,\r\n"
      "# a remark among the rows\r\n"
      "12,Net 1,7.040500,,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,RTTY,5.00,,5W,filter .25,,,,"
      "\r\n";
  const std::string hand =
      "Location,Name,Frequency,Mode,Comment\n7,cq dx,14.23,usb,\n"
      "12,Net 1,7.0405,rtty,Filter 0.25\n";
  // Columns are found by their header names, and the unknown Extra is ignored. A bare .25 in the
  // comment counts as a filter.
  const std::string shuffled =
      "Comment,Mode,Frequency,Extra,Name,Location\r\n"
      ",usb,14.230000,whatever,CQ DX,7\r\n"
      ".25,RTTY,7.040500,,NET 1,12\r\n";
  // With semicolons between fields, 7,0405 stays one field and its comma is the decimal point.
  const std::string spreadsheet =
      "Location;Name;Frequency;Mode;Comment\r\n7;CQ DX;14,230000;USB;\r\n"
      "12;\"Net 1\";7,0405;RTTY;filter .25\r\n";
  // All four texts must give the same two records.
  for (const std::string& csv : {tool, hand, shuffled, spreadsheet}) {
    const ImportResult r = importCsv(csv);
    ASSERT_TRUE(r.headerError.empty()) << r.headerError;
    ASSERT_TRUE(r.refused.empty()) << r.refused[0].reason;
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(r.records.size(), 2u);
    // Number 1 is the row's position, while channel 07 is read from the file. 14.23 splits into
    // "14" and "2300".
    EXPECT_EQ(recordBytes(r.records[0]),
              recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")));
    EXPECT_EQ(recordBytes(r.records[1]),
              recordBytes(record(2, "12", "07", "0405", "RTTY", ".25", "NET 1  ")));
  }
}

// Every refusal names its column and says what is wrong; a row gives all its reasons.
TEST(CsvImport, RefusalsSayWhatIsWrong) {
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"channel 62", kHeader + "62,A,7.1,CW,\n", 2, "Location: 62 is outside the channels 0 to 61"},
      {"an empty channel", kHeader + ",A,7.1,CW,\n", 2, "Location: empty"},
      {"a channel that is no number", kHeader + "x1,A,7.1,CW,\n", 2,
       "Location: 'x1' is not a number"},
      {"a repeated channel names the earlier line", kHeader + "5,A,7.1,CW,\n5,B,7.2,CW,\n", 3,
       "Location: channel 5 is already taken by line 2"},
      {"30 MHz", kHeader + "5,A,30,CW,\n", 2,
       "Frequency: 30 MHz is outside the radio's 0.1 to 29.9999 MHz"},
      {"an empty frequency", kHeader + "5,A,,CW,\n", 2, "Frequency: empty"},
      {"a frequency that is no number", kHeader + "5,A,7.1x,CW,\n", 2,
       "Frequency: '7.1x' is not a number"},
      {"a unit that is no number's", kHeader + "5,A,seven MHz,CW,\n", 2,
       "Frequency: 'seven MHz' is not a number"},
      {"a unit finer than 100 Hz", kHeader + "5,A,7074050 Hz,CW,\n", 2,
       "Frequency: 7074050 Hz is finer than the 100 Hz a memory holds"},
      {"finer than 100 Hz", kHeader + "5,A,7.07415,CW,\n", 2,
       "Frequency: 7.07415 MHz is finer than the 100 Hz a memory holds"},
      {"an unknown mode", kHeader + "5,A,7.1,DV,\n", 2,
       "Mode: 'DV' is not one the radio has (USB, LSB, CW, AM, FM, RTTY)"},
      {"an empty mode", kHeader + "5,A,7.1,,\n", 2, "Mode: empty"},
      {"a missing column", kHeader + "5,A,7.1\n", 2,
       "a column is missing: the row has 3 fields, the header 5"},
      {"every reason of a row", kHeader + "99,A,31,XX,\n", 2,
       "Location: 99 is outside the channels 0 to 61; Frequency: 31 MHz is outside the "
       "radio's 0.1 to 29.9999 MHz; Mode: 'XX' is not one the radio has"},
      {"a control byte is shown escaped", kHeader + "5,A,7.1,\x1b[2J,\n", 2,
       "Mode: '\\x1b[2J' is not one"},
      {"a refused row after a quoted line end", kHeader + "5,\"A\nB\",7.1,CW,\n6,C,31,CW,\n", 4,
       "Frequency: 31 MHz"},
  };
  for (const auto& c : cases) {
    const ImportResult r = importCsv(c.text);
    EXPECT_TRUE(r.headerError.empty()) << c.what;
    // A row with several reasons still makes one refusal, its reasons joined by semicolons in one
    // text.
    ASSERT_EQ(r.refused.size(), 1u) << c.what;
    EXPECT_EQ(r.refused[0].line, c.line) << c.what;
    EXPECT_NE(r.refused[0].reason.find(c.reason), std::string::npos)
        << c.what << ": " << r.refused[0].reason;
  }
}

// What a memory cannot hold is refused with its column; empty and neutral values are fine.
TEST(CsvImport, WhatAMemoryCannotHoldIsRefused) {
  // Leaving out Name and Comment is allowed.
  const std::string header = "Location,Frequency,Mode,Duplex,Offset,Tone,Skip\n";
  struct Case {
    const char* row;
    const char* reason;  // empty: imported
  };
  for (const Case& c : {
           // The neutral case: an offset of zero with no duplex asks for nothing a memory lacks.
           Case{"1,7.1,CW,,0.000000,,", ""},
           Case{"1,7.1,CW,+,0.600000,,", "Duplex: '+' cannot be kept"},
           Case{"1,7.1,CW,-,0.600000,,", "Duplex: '-' cannot be kept"},
           Case{"1,7.1,CW,split,7.2,,", "Duplex: 'split' cannot be kept"},
           Case{"1,7.1,CW,off,,,", "Duplex: 'off' cannot be kept"},
           Case{"1,7.1,CW,,,Tone,", "Tone: 'Tone' cannot be kept"},
           Case{"1,7.1,CW,,,TSQL,", "Tone: 'TSQL' cannot be kept"},
           Case{"1,7.1,CW,,,DTCS,", "Tone: 'DTCS' cannot be kept"},
           Case{"1,7.1,CW,,,Cross,", "Tone: 'Cross' cannot be kept"},
           Case{"1,7.1,CW,,,,S", "Skip: 'S' cannot be kept"},
       }) {
    const ImportResult r = importCsv(header + c.row + "\n");
    if (*c.reason == '\0') {
      EXPECT_TRUE(r.refused.empty()) << c.row << ": " << r.refused[0].reason;
    } else {
      ASSERT_EQ(r.refused.size(), 1u) << c.row;
      EXPECT_NE(r.refused[0].reason.find(c.reason), std::string::npos) << r.refused[0].reason;
    }
  }
}

TEST(CsvImport, NamesBecomeTagsAndEveryChangeIsNoticed) {
  struct Case {
    const char* name;
    const char* tag;
    // False when at most the case of the letters changed; that is reported for the whole file
    // instead.
    bool noticed;
  };
  // A tag has exactly seven characters, so names are padded or cut after the letters are
  // converted. "Zürich 1" becomes the eight characters "ZURICH 1" and loses its digit, while
  // "Straße" grows from six letters to seven and just fits. A slash or comma becomes a blank.
  for (const Case& c : {Case{"CQ DX", "CQ DX  ", false}, Case{"cq dx", "CQ DX  ", false},
                        Case{"Zürich 1", "ZURICH ", true}, Case{"Café", "CAFE   ", true},
                        Case{"Straße", "STRASSE", true}, Case{"Łódź", "LODZ   ", true},
                        Case{"W1AW/P", "W1AW P ", true}, Case{"Very long name", "VERY LO", true},
                        Case{"DX, NET", "DX  NET", true}}) {
    const ImportResult r =
        importCsv(std::string("Location,Name,Frequency,Mode\n1,\"") + c.name + "\",7.1,CW\n");
    ASSERT_EQ(r.records.size(), 1u) << c.name;
    EXPECT_EQ(r.records[0].alphaTag, c.tag) << c.name;
    ASSERT_EQ(r.notices.size(), c.noticed ? 1u : 0u) << c.name;
    if (c.noticed) {
      // The notice shows the name as it was typed and the tag without its padding.
      EXPECT_EQ(r.notices[0].text, std::string("the name '") + c.name + "' is kept as the tag '" +
                                       trimRight(c.tag) + "'");
    }
  }
  // The literal is split because A and B are hex digits and would otherwise be read as part of the
  // escape. Each bad byte gives one blank. tagFromName is called directly, since importCsv would
  // read such bytes as Windows-1252 first.
  EXPECT_EQ(tagFromName("\xff\xfe"
                        "AB"),
            "  AB   ");  // bytes that are no UTF-8: blanks
}

TEST(CsvImport, TheFilterComesFromTheCommentOrTheMode) {
  struct Case {
    const char* mode;
    const char* comment;
    const char* xtal;
    bool noticed;  // the comment says more than a memory keeps
  };
  // With no comment the mode decides: 2.4 for USB, LSB and RTTY, .50 for CW, 6.0 for AM and FM.
  // "12.45 MHz net" contains the characters 2.4, so a plain text search would pick a wrong filter.
  // The QRP comment is quoted for its comma; its filter is used, and the notice tells that the
  // rest is lost.
  for (const Case& c :
       {Case{"USB", "", "2.4", false}, Case{"LSB", "", "2.4", false},
        Case{"RTTY", "", "2.4", false}, Case{"CW", "", ".50", false}, Case{"AM", "", "6.0", false},
        Case{"FM", "", "6.0", false}, Case{"CW", "filter 1.8", "1.8", false},
        Case{"CW", "2.4", "2.4", false}, Case{"CW", "0.50", ".50", false},
        Case{"CW", "Filter: .25", ".25", false},
        // A comment that merely mentions a number is no filter, and it is not kept.
        Case{"USB", "net on 1.8 MHz", "2.4", true}, Case{"USB", "12.45 MHz net", "2.4", true},
        Case{"CW", "\"QRP net, filter 1.8\"", "1.8", true},
        // The spellings operators write.
        Case{"CW", "1.80", "1.8", false}, Case{"CW", "2.40", "2.4", false},
        Case{"CW", "6.00", "6.0", false}, Case{"CW", ".250", ".25", false},
        Case{"CW", "0.5", ".50", false}, Case{"CW", "1.8 kHz", "1.8", false},
        Case{"CW", "filter 2.4 kHz", "2.4", false}, Case{"CW", "1.8 kHz filter", "1.8", false},
        Case{"CW", "1.8 filter", "1.8", false}}) {
    const ImportResult r = importCsv(std::string("Location,Frequency,Mode,Comment\n1,7.1,") +
                                     c.mode + "," + c.comment + "\n");
    ASSERT_EQ(r.records.size(), 1u) << c.mode << c.comment;
    EXPECT_EQ(r.records[0].xtal, c.xtal) << c.mode << " " << c.comment;
    EXPECT_EQ(r.notices.size(), c.noticed ? 1u : 0u) << c.comment;
  }
  // A comment that names a filter the radio has not says which text was not understood.
  const ImportResult odd = importCsv("Location,Frequency,Mode,Comment\n1,7.1,USB,filter 3.0\n");
  // An unknown filter leads to a notice, not a refusal.
  ASSERT_EQ(odd.notices.size(), 1u);
  EXPECT_EQ(odd.notices[0].text,
            "the comment's 'filter 3.0' is no filter the radio has (6.0, 2.4, 1.8, .50, .25): the "
            "filter is the mode's usual 2.4");
  // In a semicolon file the decimal comma holds in the filter too.
  for (const char* comment : {"0,25", "filter 0,25", "1,8 kHz"}) {
    const ImportResult r =
        importCsv(std::string("Location;Frequency;Mode;Comment\n1;7,1;CW;") + comment + "\n");
    ASSERT_EQ(r.records.size(), 1u) << comment;
    // The expected filter follows from the first character: 1 for "1,8 kHz", 0 for both spellings
    // of 0,25.
    EXPECT_EQ(r.records[0].xtal, std::string(comment)[0] == '1' ? "1.8" : ".25") << comment;
    EXPECT_TRUE(r.notices.empty()) << comment;
  }
}

// Frequencies with a unit are taken exactly; a file that is no UTF-8 is read as Windows-1252
// and said once, a line that is no UTF-8 in a UTF-8 file so, and named; names only put in capitals
// are counted once for the file.
TEST(CsvImport, UnitsCodePagesAndCapitals) {
  // Five spellings of one frequency; without a unit the number is in MHz. The unit may touch the
  // number and be in small letters.
  for (const char* frequency : {"7.074 MHz", "7074 kHz", "7074000 Hz", "7074khz", "7.074"}) {
    const ImportResult r =
        importCsv(std::string("Location,Frequency,Mode\n1,") + frequency + ",USB\n");
    ASSERT_EQ(r.records.size(), 1u) << frequency << (r.refused.empty() ? "" : r.refused[0].reason);
    // 7.074 MHz is "07" and 740 steps of 100 Hz, kept as "0740".
    EXPECT_EQ(r.records[0].mhz + r.records[0].khz, "070740") << frequency;
  }
  // The single byte FC is ü in Windows-1252 but not valid UTF-8, and no other line speaks for
  // UTF-8, so the whole file is converted.
  const ImportResult excel = importCsv("Location,Name,Frequency,Mode\n1,Z\xfcrich,7.1,CW\n");
  ASSERT_EQ(excel.records.size(), 1u);
  EXPECT_EQ(excel.records[0].alphaTag, "ZURICH ");
  ASSERT_EQ(excel.fileNotices.size(), 1u);
  EXPECT_NE(excel.fileNotices[0].find("read as Windows-1252"), std::string::npos);
  EXPECT_EQ(excel.notices[0].text, "the name 'Zürich' is kept as the tag 'ZURICH'");
  // One bad byte in a UTF-8 file: only its line is read as Windows-1252, and named.
  const ImportResult mixed = importCsv(
      "Location,Name,Frequency,Mode\n1,Z\xc3\xbcrich,7.1,CW\n2,M\xe9rida,7.2,CW\n3,K\xc3\xb6ln,7.3,"
      "CW\n");
  ASSERT_EQ(mixed.records.size(), 3u);
  EXPECT_EQ(mixed.records[0].alphaTag, "ZURICH ");
  EXPECT_EQ(mixed.records[1].alphaTag, "MERIDA ");
  EXPECT_EQ(mixed.records[2].alphaTag, "KOLN   ");
  EXPECT_EQ(mixed.fileNotices[0], "line 3 is not UTF-8: read as Windows-1252, the rest as UTF-8");
  const ImportResult names =
      importCsv("Location,Name,Frequency,Mode\n1,net,7.1,CW\n2,Dx,7.2,CW\n3,OK,7.3,CW\n");
  EXPECT_TRUE(names.notices.empty());
  // "net" and "Dx" change, "OK" does not, hence 2.
  EXPECT_EQ(names.fileNotices,
            std::vector<std::string>{"2 names were put in capitals, as a tag is"});
}

TEST(CsvImport, FilesThatCannotBeReadAtAll) {
  EXPECT_EQ(importCsv("Name,Frequency,Mode\nA,7.1,CW\n").headerError,
            "the header has no Location column");
  EXPECT_EQ(importCsv("").headerError, "the file is empty: it has no header line");
  // A file of remarks alone counts as empty.
  EXPECT_EQ(importCsv("# only a remark\n").headerError, "the file is empty: it has no header line");
  // The message names the line where the quote opens, not the end of the file where the reader
  // notices it.
  EXPECT_EQ(importCsv(kHeader + "1,A,7.1,CW,\n2,\"open,7.1,CW,\n3,B,7.2,CW,\n").headerError,
            "line 3: a quote opened here is not closed before the end of the file");
}

TEST(PmfFiles, AnExistingFileIsReplacedOnlyWhenAskedAndThenWhole) {
  testing::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path) / "A.PMF";
  testing::writeFile(file, "old");
  // The refusal must come before anything is written, as the next check shows.
  EXPECT_THROW(writePmf(file, sixRecords(), false), Fault);
  EXPECT_EQ(testing::readFile(file), "old");
  writePmf(file, sixRecords(), true);
  // Exactly 144 bytes.
  EXPECT_EQ(std::filesystem::file_size(file), 6u * kRecordSize);
}

// A PMF reader that trusts no file: what is no PMF file is refused, a few damaged records are
// named and left out, and nothing past 62 records is read.
TEST(PmfFiles, WhatIsNoPmfFileIsRefused) {
  testing::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path) / "A.PMF";
  const std::string good = bytesOf(sixRecords());
  struct Case {
    const char* what;
    std::string bytes;
    const char* refusal;  // empty: read
    std::size_t records, damaged;
  };
  // An empty file is a valid PMF of no records. Damaged records are tolerated as long as one is
  // good: 48 bytes of x hold two records and neither can be used, so the file is refused. The last
  // case has a channel that is no number and a frequency of 99 MHz, and keeps its six good
  // records.
  const std::vector<Case> cases = {
      {"six good records", good, "", 6, 0},
      {"an empty file", "", "", 0, 0},
      {"a size that is no whole number of records", good.substr(0, 30),
       "its 30 bytes are no whole number of 24-byte records", 0, 0},
      {"more than 62 records", std::string(63 * 24, 'A'),
       "larger than the 62 records a memory file holds", 0, 0},
      {"text that is no record", std::string(48, 'x'), "none of its 2 records is a memory record",
       0, 0},
      {"two damaged among good ones",
       good + recordBytes(record(7, "DB", "14", "2300", "USB ", "2.4", "X      ")) +
           recordBytes(record(8, "09", "99", "0000", "USB ", "2.4", "Y      ")),
       "", 6, 2},
  };
  for (const auto& c : cases) {
    testing::writeFile(file, c.bytes);
    try {
      const PmfContents contents = readPmf(file);
      // Getting here means nothing was thrown, so a case that expects a refusal fails.
      EXPECT_EQ(*c.refusal, '\0') << c.what;
      EXPECT_EQ(contents.records.size(), c.records) << c.what;
      EXPECT_EQ(contents.damaged.size(), c.damaged) << c.what;
    } catch (const Fault& f) {
      EXPECT_NE(std::string(f.what()).find(c.refusal), std::string::npos)
          << c.what << ": " << f.what();
      // Needed beside the search above, which finds an empty refusal in any text and would let an
      // unexpected Fault pass.
      EXPECT_NE(*c.refusal, '\0') << c.what << ": " << f.what();
    }
  }
  // The device never ends, so the reader must limit itself: 62 records of 24 bytes are 1488, and
  // one byte more proves the file too large.
  EXPECT_THROW(readPmf("/dev/zero"), Fault);  // refused at once, 1489 bytes read
}

}  // namespace
}  // namespace paragon::exchange
