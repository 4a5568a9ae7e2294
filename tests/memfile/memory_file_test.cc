/*
 * Checks the byte layout of a record, the sorting of the tables, and opening, reading, writing and
 * appending on real files in a temporary folder. A test writes its PMF bytes through
 * MemfileFixture, opens them, then looks at the store, the file's bytes or both. Calling
 * openMemoryFile directly opens the file without the fixture's table loading; f.open also loads
 * the sorted tables when there are records, so tests of table order or of finding a channel go
 * through it.
 */
#include "memfile/memory_file.h"

#include <gtest/gtest.h>

#include "memfile/memfile_fixture.h"
#include "platform/fault.h"
#include "support/failing_record_file.h"

namespace paragon {
namespace {

using testing::MemfileFixture;
using testing::record;
using testing::recordBytes;

TEST(MemoryRecord, TwentyFourBytesLittleEndianNumberThenTexts) {
  const auto r = record(258, "07", "14", "2000", "CW  ", "2.4", "AB12   ");
  // 258 is 0x0102, so its low byte 02 comes first. The literal is split after \x01 because a hex
  // escape takes all hex digits that follow it, and the channel's 07 would be drawn into it. The
  // widths are 2 + 2 + 2 + 4 + 4 + 3 + 7 = 24.
  EXPECT_EQ(recordBytes(r), std::string("\x02\x01"
                                        "07"
                                        "14"
                                        "2000"
                                        "CW  "
                                        "2.4"
                                        "AB12   ",
                                        24));
  const auto back = MemoryRecord::fromBytes(r.bytes());
  EXPECT_EQ(back.recordNumber, 258);
  EXPECT_EQ(back.alphaTag, "AB12   ");
  // The key and the text show three of the four khz digits: 14 and 2000 give 14200 and 14.200.
  EXPECT_EQ(back.frequencyKey(), "14200");
  EXPECT_EQ(back.frequencyText(), "14.200");
}

TEST(SortTable, ExamplesAndTies) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // channels, in file order
    std::vector<int> order;         // the record numbers after the sort
  };
  const std::vector<Case> cases = {
      {"three channels, gap 1", {"05", "01", "03"}, {2, 3, 1}},
      {"two equal keys stay in file order", {"07", "07"}, {1, 2}},
      {"empty", {}, {}},
      {"one", {"09"}, {1}},
      // Ties end where the diminishing-gap exchange puts them, not necessarily in file order.
      {"ties in five", {"02", "01", "02", "01", "00"}, {5, 2, 4, 1, 3}},
      {"already sorted", {"01", "02", "03", "04"}, {1, 2, 3, 4}},
  };
  // Tables count from 1, so key i goes to slot i + 1 and slot 0 stays out of the sort.
  for (const auto& c : cases) {
    MemoryTable table{};
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      table[i + 1] =
          record(static_cast<int>(i + 1), c.keys[i], "14", "0000", "USB ", "2.4", "       ");
    sortTable(table, static_cast<int>(c.keys.size()), SortKey::Channel);
    std::vector<int> got;
    // Record numbers are compared, not channels, since equal channels would hide how a tie ended.
    // In the five-key case 00 is record 5, the 01s are 2 and 4, and the 02s are 1 and 3.
    for (std::size_t i = 1; i <= c.keys.size(); ++i) got.push_back(table[i].recordNumber);
    EXPECT_EQ(got, c.order) << c.what;
  }
}

TEST(SortTable, FrequencyKeyTies) {
  MemfileFixture f;
  f.writeFile("T.PMF", testing::threeRecords());
  f.open("T.PMF");
  // By frequency: 07.150 first, then the two at 14.250 as the procedure leaves them.
  EXPECT_EQ(f.store.frequencyTable[1].recordNumber, 2);
  EXPECT_EQ(f.store.frequencyTable[2].recordNumber, 1);
  EXPECT_EQ(f.store.frequencyTable[3].recordNumber, 3);
  // The channel table has an order of its own: record 2 leads both tables, but record 1, second by
  // frequency, is last here with channel 05.
  EXPECT_EQ(f.store.channelTable[1].channel, "01");
  EXPECT_EQ(f.store.channelTable[3].channel, "05");
}

TEST(MemoryFile, OpenCountsWholeRecords) {
  MemfileFixture f;
  // 25 bytes are one record of 24 and a stray byte, which is not counted.
  f.writeFile("ONE.PMF", testing::threeRecords().substr(0, 25));
  openMemoryFile(f.store, "ONE.PMF");
  EXPECT_EQ(f.store.file.recordCount, 1);
  EXPECT_EQ(f.store.file.nextRecord, 2);
  // The name is kept padded with blanks to 12 characters.
  EXPECT_EQ(f.store.file.fileName, "ONE.PMF     ");
  // A missing file is no fault. The store counts as open with no records, and the next record is
  // number 1.
  openMemoryFile(f.store, "NEW.PMF");  // created empty
  EXPECT_EQ(f.store.file.recordCount, 0);
  EXPECT_EQ(f.store.file.nextRecord, 1);
  EXPECT_TRUE(f.store.file.isOpen());
  EXPECT_EQ(f.readFile("NEW.PMF"), "");
}

TEST(MemoryFile, ReadsBeyondTheEndGiveAnAllZeroRecord) {
  MemfileFixture f;
  f.writeFile("T.PMF", testing::threeRecords());
  openMemoryFile(f.store, "T.PMF");
  // Record 4 is just past the three in the file, and reading it raises no fault. A caller must
  // tell it by its contents.
  const MemoryRecord r = readRecord(f.store, 4);
  EXPECT_EQ(r.recordNumber, 0);
  // The channel is two zero bytes, neither blanks nor an empty string. The length is given because
  // a plain literal would end at its first zero.
  EXPECT_EQ(r.channel, std::string(2, '\0'));
}

TEST(MemoryFile, WriteTouchesOnlyItsRecord) {
  MemfileFixture f;
  const std::string before = testing::threeRecords();
  f.writeFile("T.PMF", before);
  openMemoryFile(f.store, "T.PMF");
  const MemoryRecord r = record(2, "09", "21", "0000", "AM  ", "6.0", "X      ");
  writeRecord(f.store, 2, r);
  const std::string after = f.readFile("T.PMF");
  // Record 2 takes bytes 24 to 47, so the first 24 bytes and those from 48 on must be unchanged.
  EXPECT_EQ(after.substr(0, 24), before.substr(0, 24));
  EXPECT_EQ(after.substr(24, 24), recordBytes(r));
  EXPECT_EQ(after.substr(48), before.substr(48));
}

TEST(MemoryFile, MoreThanSixtyTwoRecordsOpenWithTheFirstSixtyTwo) {
  MemfileFixture f;
  std::string bytes;
  for (int i = 1; i <= 70; ++i)
    bytes += recordBytes(record(i, i < 10 ? "0" + std::to_string(i) : std::to_string(i % 62), "14",
                                "0000", "USB ", "2.4", "       "));
  f.writeFile("BIG.PMF", bytes);
  f.open("BIG.PMF");
  EXPECT_EQ(f.store.file.recordCount, 62);
  EXPECT_EQ(f.store.file.nextRecord, 63);
  // The 8 records beyond the limit are left out of the count but stay on the disk: opening must
  // not cut the file.
  EXPECT_EQ(f.readFile("BIG.PMF"), bytes);
}

TEST(MemoryFile, NamesThatCannotBeOpenedRaiseTheirCodes) {
  MemfileFixture f;
  std::filesystem::create_directory(f.path("DIR.PMF"));
  struct Case {
    const char* name;
    int code;
  };
  // A folder in the file's place gives 75, and a name with a path in it gives 64.
  for (const Case& c : {Case{"DIR.PMF", 75}, Case{"SUB/X.PMF", 64}, Case{"../X.PMF", 64}}) {
    try {
      openMemoryFile(f.store, c.name);
      // ADD_FAILURE lets the loop go on to the other names, where FAIL would leave the test.
      ADD_FAILURE() << c.name;
    } catch (const Fault& e) {
      EXPECT_EQ(e.code(), c.code) << c.name;
    }
  }
  // Opening creates a missing file, so a name that leads out of the folder has to be refused
  // before anything is created there.
  EXPECT_FALSE(std::filesystem::exists(f.path("../X.PMF")));
}

TEST(MemoryFile, AFailedOpenKeepsThePreviousFile) {
  MemfileFixture f;
  f.writeFile("T.PMF", testing::threeRecords());
  f.open("T.PMF");
  std::filesystem::create_directory(f.path("DIR.PMF"));
  EXPECT_THROW(openMemoryFile(f.store, "DIR.PMF"), Fault);
  // Both the name and the working file must survive: the read below still gets record 3 of T.PMF
  // after the fault.
  EXPECT_EQ(f.store.file.fileName, "T.PMF       ");
  EXPECT_EQ(readRecord(f.store, 3).channel, "03");
}

// A disk that fills in the middle of an appended record: no half of it stays at the end, the
// record is not counted, and the records before it are as they were.
TEST(MemoryFile, AnAppendThatFailsLeavesNoHalfRecord) {
  MemfileFixture f;
  testing::WriteFailure failure{4};
  // The failure is set up before the open, and the append that follows is the write of record 4,
  // the one it names.
  testing::useFailingFiles(f.store, failure);
  f.writeFile("T.PMF", testing::threeRecords());
  openMemoryFile(f.store, "T.PMF");
  // appendRecord takes no record argument; what it adds comes from the store's entryFields.
  f.store.entryFields.channel = "09";
  try {
    appendRecord(f.store);
    FAIL() << "no fault";
  } catch (const Fault& e) {
    EXPECT_EQ(e.code(), errc::kDiskFull);
  }
  EXPECT_EQ(f.readFile("T.PMF"), testing::threeRecords());
  // The count stays at 3, so the second try below aims at record 4 again and gives a file of 4 *
  // 24 = 96 bytes.
  EXPECT_EQ(f.store.file.recordCount, 3);
  failure.record = 0;  // room again: the same record now goes in whole
  appendRecord(f.store);
  EXPECT_EQ(f.readFile("T.PMF").size(), 4u * kRecordSize);
}

TEST(MemoryFile, FindChannel) {
  MemfileFixture f;
  f.writeFile("T.PMF", testing::threeRecords());
  f.open("T.PMF");
  EXPECT_FALSE(findChannel(f.store, "02"));
  const auto found = findChannel(f.store, "03");
  ASSERT_TRUE(found);
  // Channel 03 stands second in channel order but is record 3 of the file; the record number is
  // what comes back.
  EXPECT_EQ(found->recordNumber, 3);
  EXPECT_EQ(found->alphaTag, "W1AW   ");
}

TEST(MemoryFile, ARecordIsReadWhereItStandsWhateverItsNumberSays) {
  // Record numbers as a corrupt file may hold them: negative, beyond the file, zero.
  for (std::int16_t corrupt : {std::int16_t{-5}, std::int16_t{900}, std::int16_t{0}}) {
    // A new fixture for each number gives it its own folder and store, so nothing is carried over
    // from the one before.
    testing::MemfileFixture f;
    f.writeFile("C.PMF",
                recordBytes(record(1, "05", "14", "2500", "USB ", "2.4", "DX NET ")) +
                    recordBytes(record(corrupt, "01", "07", "1500", "LSB ", "2.4", "       ")));
    f.open("C.PMF");
    const auto found = findChannel(f.store, "01");
    ASSERT_TRUE(found) << corrupt;
    // The number is the record's place in the file, 2, and not the one in its bytes. Were 900
    // taken from the bytes and used for a read, it would point past the end.
    EXPECT_EQ(found->recordNumber, 2) << corrupt;
    EXPECT_EQ(found->mhz, "07") << corrupt;
    EXPECT_TRUE(findChannel(f.store, "05")) << corrupt;
  }
}

TEST(MemoryFile, HasOneDot) {
  // Exactly one dot is asked for: none fails just as two do.
  EXPECT_FALSE(hasOneDot("14"));
  EXPECT_TRUE(hasOneDot("14.250"));
  EXPECT_FALSE(hasOneDot("1.4.2"));
}

}  // namespace
}  // namespace paragon
