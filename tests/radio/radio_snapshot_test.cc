// Before a load, an update or an erase changes the radio, the channels it will change are kept in
// a snapshot file, which a load puts back; the old snapshots go, and nothing else does.
#include "radio/radio_snapshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "memfile/memfile_fixture.h"
#include "memfile/memory_file.h"
#include "radio/memory_check.h"
#include "radio/memory_transfers.h"
#include "support/engine_fixture.h"

namespace paragon {
namespace {

namespace fs = std::filesystem;
using testing::record;
using testing::recordBytes;

sim::Memory simMemory(sim::Frequency f, sim::Mode mode, const std::string& tag) {
  return testing::simMemory(f, mode, sim::Filter::F24, tag);
}

struct Agreeing : TransferObserver {};

struct SnapshotFixture : testing::RadioSessionFixture {
  SnapshotFixture() : RadioSessionFixture(sim::RadioClockReading{12, 21, 9, 15, 30}) {
    clock.now = 9 * 3600 + 15 * 60 + 30;  // 09:15:30 on the 21st
    radio.setMemory(3, simMemory(1423000, sim::Mode::Usb, "CQ DX  "));
    radio.setMemory(12, simMemory(710000, sim::Mode::Lsb, "40 NET "));
  }
  std::string fileOf(const std::string& name) {
    return testing::readFile(fs::path(dir.path) / name);
  }
  Agreeing observer;
};

// A load keeps the channels its records will change that hold a memory, and a load of the
// snapshot puts them back as they were.
TEST(RadioSnapshot, ALoadKeepsTheChannelsItChangesAndTheirLoadPutsThemBack) {
  SnapshotFixture f;
  f.openWith(recordBytes(record(1, "03", "07", "0300", "CW  ", ".50", "WRONG  ")) +
             recordBytes(record(2, "40", "21", "0000", "USB ", "2.4", "NEW    ")));
  const LoadReport r = loadMemories(f.session, f.observer);
  EXPECT_EQ(r.loaded, 2);
  EXPECT_EQ(r.snapshot, "B210915A.PMF");
  EXPECT_EQ(f.radio.memory(3).tag, "WRONG  ");
  // Channel 40 held nothing: only channel 03 is kept.
  const std::string kept = f.fileOf("B210915A.PMF");
  ASSERT_EQ(kept.size(), 24u);
  EXPECT_EQ(kept.substr(2), std::string("0314") + "2300" + "USB 2.4" + "CQ DX  ");
  EXPECT_NE(f.fileOf("PARAGON.SNP").find("B210915A.PMF "), std::string::npos);

  openMemoryFile(f.session.store, "B210915A.PMF");
  const LoadReport back = loadMemories(f.session, f.observer);
  EXPECT_EQ(back.loaded, 1);
  EXPECT_EQ(back.snapshot, "B210915B.PMF");  // the next letter of the minute
  EXPECT_EQ(f.radio.memory(3).tag, "CQ DX  ");
  EXPECT_EQ(f.radio.memory(3).setting.frequency, 1423000);
}

TEST(RadioSnapshot, AnUpdateKeepsWhatItSendsAndAnEraseEveryChannelInUse) {
  {
    SnapshotFixture f;
    f.openWith(recordBytes(record(1, "03", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
               recordBytes(record(2, "12", "07", "2000", "LSB ", "2.4", "40 NET ")));
    const UpdateReport u = updateMemories(f.session, f.observer);
    EXPECT_EQ(u.verified, 1);
    ASSERT_EQ(u.snapshot, "B210915A.PMF");
    EXPECT_EQ(f.fileOf(u.snapshot).substr(2), std::string("1207") + "1000" + "LSB 2.4" + "40 NET ");
  }
  {
    SnapshotFixture f;
    const EraseReport e = eraseMemories(f.session, f.observer);
    ASSERT_EQ(e.snapshot, "B210915A.PMF");
    EXPECT_EQ(f.fileOf(e.snapshot).size(), 48u);
    EXPECT_FALSE(f.radio.memory(3).used || f.radio.memory(12).used);
  }
  {
    SnapshotFixture f;  // nothing in use: no file at all
    f.radio.setMemory(3, sim::Memory{});
    f.radio.setMemory(12, sim::Memory{});
    EXPECT_EQ(eraseMemories(f.session, f.observer).snapshot, "");
    EXPECT_FALSE(fs::exists(fs::path(f.dir.path) / "B210915A.PMF"));
  }
}

long long writtenAt(const fs::path& p) {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::file_clock::to_sys(fs::last_write_time(p)).time_since_epoch())
      .count();
}

// Only a snapshot the index lists, written more than the days kept before, and still the file
// written then, is removed.
TEST(RadioSnapshot, OldSnapshotsGoAndNothingElse) {
  testing::TempDir dir;
  const fs::path d = dir.path;
  for (const char* name : {"B010800A.PMF", "B010900A.PMF", "B200800A.PMF", "MINE.PMF"})
    testing::writeFile(d / name, std::string(24, 'x'));
  const long long old = writtenAt(d / "B010800A.PMF");
  const long long now = old + 31 * 86400;
  testing::writeFile(d / "PARAGON.SNP",
                     "B010800A.PMF " + std::to_string(old) + "\n" +              // old: goes
                         "B010900A.PMF " + std::to_string(old - 5) + "\n" +      // rewritten since
                         "B200800A.PMF " + std::to_string(now - 86400) + "\n" +  // recent
                         "../MINE.PMF " + std::to_string(old) + "\n" + "garbage\n");
  removeOldSnapshots(d, now, 30);
  EXPECT_FALSE(fs::exists(d / "B010800A.PMF"));
  EXPECT_TRUE(fs::exists(d / "B010900A.PMF"));
  EXPECT_TRUE(fs::exists(d / "B200800A.PMF"));
  EXPECT_TRUE(fs::exists(d / "MINE.PMF"));
  EXPECT_EQ(testing::readFile(d / "PARAGON.SNP"),
            "B200800A.PMF " + std::to_string(now - 86400) + "\n");
}

TEST(RadioSnapshot, NamesAndDays) {
  EXPECT_EQ(snapshotName({2026, 12, 5}, 23 * 3600 + 59 * 60 + 59.9, 'C'), "B052359C.PMF");
  EXPECT_EQ(snapshotName({2026, 1, 31}, 0, 'A'), "B310000A.PMF");
  EXPECT_EQ(snapshotDaysFromEnvironment(true), 0);
}

}  // namespace
}  // namespace paragon
