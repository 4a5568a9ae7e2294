#include "exchange/csv_exchange.h"

#include <gtest/gtest.h>

#include <fstream>

#include "exchange/pmf_io.h"
#include "memfile/memfile_fixture.h"
#include "platform/fault.h"

namespace paragon::exchange {
namespace {

using testing::record;
using testing::recordBytes;

std::vector<MemoryRecord> sixRecords() {
  return {record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  "),
          record(2, "00", "00", "5000", "AM  ", "6.0", "       "),
          record(3, "61", "28", "9990", "CW  ", ".50", "BEACON "),
          record(4, "12", "07", "0400", "RTTY", ".25", "NET 1  "),
          record(5, "03", "03", "5000", "LSB ", "1.8", "80M    "),
          record(6, "30", "29", "6000", "FM  ", "6.0", "FM RPT ")};
}

std::string bytesOf(const std::vector<MemoryRecord>& records) {
  std::string out;
  for (const auto& r : records) out += recordBytes(r);
  return out;
}

TEST(CsvExchange, ExportWritesTheToolsColumns) {
  const std::string csv = exportCsv({record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")});
  EXPECT_EQ(
      csv,
      std::string(kCsvHeader) + "\r\n" +
          "7,CQ DX,14.230000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,5.00,,,2.4,,,,\r\n");
}

TEST(CsvExchange, APmfThroughCsvAndBackIsTheSameBytes) {
  testing::TempDir dir;
  const std::filesystem::path first = std::filesystem::path(dir.path) / "A.PMF";
  const std::filesystem::path second = std::filesystem::path(dir.path) / "B.PMF";
  std::ofstream(first, std::ios::binary) << bytesOf(sixRecords());
  const ImportResult back = importCsv(exportCsv(readPmf(first)));
  EXPECT_TRUE(back.refused.empty());
  writePmf(second, back.records, false);
  std::ifstream in(second, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, bytesOf(sixRecords()));
}

TEST(CsvExchange, HandWrittenAndShuffledColumnsBothImport) {
  const std::string inOrder =
      std::string(kCsvHeader) +
      "\n7,cq dx,14.23,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,5.00,,,,,,,\n"
      "12,Net 1,7.04,,,,,,,,,,rtty,,,,xtal .25,,,,\n";
  const std::string shuffled =
      "Comment,Mode,Frequency,Extra,Name,Location\r\n"
      ",usb,14.230000,whatever,CQ DX,7\r\n"
      "Filter 0.25,RTTY,7.040000,,NET 1,12\r\n";
  for (const std::string& csv : {inOrder, shuffled}) {
    const ImportResult r = importCsv(csv);
    ASSERT_TRUE(r.refused.empty()) << r.refused[0].reason;
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(recordBytes(r.records[0]),
              recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")));
    EXPECT_EQ(recordBytes(r.records[1]),
              recordBytes(record(2, "12", "07", "0400", "RTTY", ".25", "NET 1  ")));
  }
}

TEST(CsvExchange, BadRowsAreNamedWithTheirLineAndReason) {
  const std::string header = "Location,Name,Frequency,Mode,Comment\n";
  struct Case {
    const char* what;
    std::string text;
    int line;  // 0: imports
    const char* reason;
    std::string tag;  // of the first record when it imports
  };
  const std::vector<Case> cases = {
      {"channel 62", header + "62,A,7.1,CW,\n", 2, "channel 62 is not one of 00 to 61", ""},
      {"a channel that is no number", header + "x1,A,7.1,CW,\n", 2,
       "channel x1 is not one of 00 to 61", ""},
      {"a duplicate channel", header + "5,A,7.1,CW,\n5,B,7.2,CW,\n", 3,
       "channel 5 is already taken by an earlier row", ""},
      {"30 MHz", header + "5,A,30,CW,\n", 2,
       "frequency 30 MHz is outside the radio's 0.1 to 29.999 MHz", ""},
      {"a frequency that is no number", header + "5,A,7.1MHz,CW,\n", 2,
       "frequency 7.1MHz MHz is outside", ""},
      {"an unknown mode", header + "5,A,7.1,DV,\n", 2,
       "mode DV is not one the radio has (USB, LSB, CW, AM, FM, RTTY)", ""},
      {"a missing column", header + "5,A,7.1\n", 2,
       "a column is missing: the row has 3 fields, the header 5", ""},
      {"a quoted field with a comma", header + "5,\"DX, NET\",7.1,CW,\n", 0, "", "DX NET "},
      {"a quoted field with a quote", header + "5,\"\"\"Q\"\"\",7.1,CW,\n", 0, "", "Q      "},
      {"CRLF line ends", "Location,Name,Frequency,Mode,Comment\r\n5,A,7.1,CW,\r\n", 0, "",
       "A      "},
      {"LF line ends", header + "5,A,7.1,CW,\n", 0, "", "A      "},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + header + "5,A,7.1,CW,\n", 0, "", "A      "},
      {"a long tag with punctuation", header + "5,w1aw/portable-2,7.1,CW,\n", 0, "", "W1AWPOR"},
      {"a refused row after a quoted line end", header + "5,\"A\nB\",7.1,CW,\n6,C,31,CW,\n", 4,
       "frequency 31", ""},
  };
  for (const auto& c : cases) {
    const ImportResult r = importCsv(c.text);
    EXPECT_TRUE(r.headerError.empty()) << c.what;
    if (c.line == 0) {
      EXPECT_TRUE(r.refused.empty())
          << c.what << ": " << (r.refused.empty() ? "" : r.refused[0].reason);
      ASSERT_FALSE(r.records.empty()) << c.what;
      EXPECT_EQ(r.records[0].alphaTag, c.tag) << c.what;
      continue;
    }
    ASSERT_EQ(r.refused.size(), 1u) << c.what;
    EXPECT_EQ(r.refused[0].line, c.line) << c.what;
    EXPECT_NE(r.refused[0].reason.find(c.reason), std::string::npos)
        << c.what << ": " << r.refused[0].reason;
  }
  EXPECT_EQ(importCsv("Name,Frequency,Mode\nA,7.1,CW\n").headerError,
            "the header has no Location column");
  EXPECT_EQ(importCsv("").headerError, "the file is empty: it has no header line");
}

TEST(CsvExchange, TheFilterComesFromTheCommentOrTheMode) {
  struct Case {
    const char* mode;
    const char* comment;
    const char* xtal;
  };
  for (const Case& c : {Case{"USB", "", "2.4"}, Case{"LSB", "", "2.4"}, Case{"RTTY", "", "2.4"},
                        Case{"CW", "", ".50"}, Case{"AM", "", "6.0"}, Case{"FM", "", "6.0"},
                        Case{"CW", "filter 1.8", "1.8"}, Case{"USB", "12.45 MHz net", "2.4"},
                        Case{"CW", "xtal=0.50", ".50"}}) {
    const ImportResult r = importCsv(std::string("Location,Frequency,Mode,Comment\n1,7.1,") +
                                     c.mode + "," + c.comment + "\n");
    ASSERT_EQ(r.records.size(), 1u) << c.mode << c.comment;
    EXPECT_EQ(r.records[0].xtal, c.xtal) << c.mode << " " << c.comment;
  }
}

TEST(PmfFiles, AnExistingFileIsReplacedOnlyWhenAskedAndThenWhole) {
  testing::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path) / "A.PMF";
  std::ofstream(file, std::ios::binary) << "old";
  EXPECT_THROW(writePmf(file, sixRecords(), false), Fault);
  std::ifstream before(file);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>()),
            "old");
  writePmf(file, sixRecords(), true);
  EXPECT_EQ(std::filesystem::file_size(file), 6u * kRecordSize);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

}  // namespace
}  // namespace paragon::exchange
