// Before a load, an update or an erase changes the radio, the channels it will change are kept in
// a snapshot file, which a load puts back; the old snapshots go, and nothing else does.
#include "radio/radio_snapshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "memfile/memfile_fixture.h"
#include "memfile/memory_file.h"
#include "radio/memory_check.h"
#include "radio/memory_transfers.h"
#include "radio/transfer_words.h"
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

  // Channel 40 held nothing: the index says so, since a PMF cannot.
  const auto listed = listedSnapshot(f.dir.path, "b210915a.pmf");
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->free, std::vector<int>{40});
  // And which transfer it was taken before: the load of F.PMF.
  EXPECT_EQ(listed->beforeKind + " " + listed->beforeFile, "load F.PMF");

  openMemoryFile(f.session.store, "B210915A.PMF");
  const LoadReport back = loadMemories(f.session, f.observer);
  EXPECT_EQ(back.loaded, 1);
  EXPECT_EQ(back.snapshot, "B210915B.PMF");  // the next letter of the minute
  EXPECT_EQ(f.radio.memory(3).tag, "CQ DX  ");
  EXPECT_EQ(f.radio.memory(3).setting.frequency, 1423000);
  // Its restore puts the radio back as it was: the channel empty before is erased again, one
  // free already is left as it is.
  const EraseReport again = eraseChannels(f.session, f.observer, {40, 41});
  EXPECT_EQ(again.inUse, 1);
  EXPECT_TRUE(again.stillHeld.empty() && again.notRead.empty());
  EXPECT_FALSE(f.radio.memory(40).used);
  // What it erases (the memory the first load put there) is kept in a snapshot of its own.
  EXPECT_EQ(again.snapshot, "B210915C.PMF");
  EXPECT_EQ(freeAgainWords(again, {40, 41}),
            "channels 40 and 41 were empty before: erased again; the radio's channels before the "
            "erase are in B210915C.PMF");
  EXPECT_EQ(freeAgainQuestion({12, 40}), "channels 12, 40 were empty before: erase them Y/N?");
}

TEST(RadioSnapshot, AnUpdateKeepsWhatItSendsAndAnEraseEveryChannelInUse) {
  {
    SnapshotFixture f;
    f.openWith(recordBytes(record(1, "03", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
               recordBytes(record(2, "12", "07", "2000", "LSB ", "2.4", "40 NET ")));
    const UpdateReport u = updateMemories(f.session, f.observer);
    EXPECT_EQ(u.verified, 1);
    ASSERT_EQ(u.snapshot, "B210915A.PMF");
    const auto listed = listedSnapshot(f.dir.path, u.snapshot);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->beforeKind + " " + listed->beforeFile, "update F.PMF");
    EXPECT_EQ(f.fileOf(u.snapshot).substr(2), std::string("1207") + "1000" + "LSB 2.4" + "40 NET ");
  }
  {
    SnapshotFixture f;
    const EraseReport e = eraseMemories(f.session, f.observer);
    ASSERT_EQ(e.snapshot, "B210915A.PMF");
    const auto listed = listedSnapshot(f.dir.path, e.snapshot);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->beforeKind + "|" + listed->beforeFile, "erase|");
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

// Only a snapshot the index lists, written more than the days kept before, and still the bytes
// written then, is removed: not one rewritten since, nor a file listed by hand.
TEST(RadioSnapshot, OldSnapshotsGoAndNothingElse) {
  SnapshotFixture f;
  const fs::path d = f.dir.path;
  const auto made = [&](const sim::Memory& m) {
    RadioSnapshot snapshot(d, f.clock, 30);
    Memory kept;
    kept.inUse = true;
    kept.channel = 3;
    kept.frequency = m.setting.frequency;
    kept.mode = findMode("USB ");
    kept.filter = findFilter("2.4");
    kept.tag = m.tag;
    snapshot.keep(kept);
    return snapshot.finish("load:F.PMF");
  };
  const std::string old = made(f.radio.memory(3));
  const std::string rewritten = made(f.radio.memory(12));
  testing::writeFile(d / rewritten, std::string(24, 'x'));  // its bytes are no longer those
  testing::writeFile(d / "FIELD.PMF", std::string(24, 'x'));
  const long long written = writtenAt(d / old);
  // Every line made old, and the operator's own file listed by hand with its time.
  std::istringstream lines(testing::readFile(d / "PARAGON.SNP"));
  std::string index;
  for (std::string name, time, rest; lines >> name >> time && std::getline(lines, rest);) {
    index += name;
    index += " " + std::to_string(written - 40 * 86400);
    index += rest + "\n";
  }
  index += "FIELD.PMF " + std::to_string(writtenAt(d / "FIELD.PMF")) + "\n";
  index += "../MINE.PMF " + std::to_string(written) + "\n";
  index += "garbage\n";
  testing::writeFile(d / "PARAGON.SNP", index);
  removeOldSnapshots(d, writtenAt(d / "FIELD.PMF") + 31 * 86400, 30);
  EXPECT_FALSE(fs::exists(d / old));
  EXPECT_TRUE(fs::exists(d / rewritten));
  EXPECT_TRUE(fs::exists(d / "FIELD.PMF"));
  EXPECT_EQ(testing::readFile(d / "PARAGON.SNP"), "");
}

// An index larger than some thousands of lines is refused with its size, not read whole into
// memory; a link at its name is not followed.
TEST(RadioSnapshot, AnIndexPastItsBoundIsRefusedWithItsSize) {
  SnapshotFixture f;
  const fs::path d = f.dir.path;
  testing::writeFile(d / "PARAGON.SNP", std::string(300 * 1024, '\n'));
  try {
    listedSnapshots(d);
    ADD_FAILURE() << "read whole";
  } catch (const Fault& fault) {
    EXPECT_NE(std::string(fault.what()).find("PARAGON.SNP is 307200 bytes, more than the 262144"),
              std::string::npos)
        << fault.what();
  }
  fs::remove(d / "PARAGON.SNP");
  fs::create_symlink("/etc/passwd", d / "PARAGON.SNP");
  EXPECT_THROW(listedSnapshots(d), Fault);
}

TEST(RadioSnapshot, NamesAndDays) {
  EXPECT_EQ(snapshotName({2026, 12, 5}, 23 * 3600 + 59 * 60 + 59.9, 'C'), "B052359C.PMF");
  EXPECT_EQ(snapshotName({2026, 1, 31}, 0, 'A'), "B310000A.PMF");
  EXPECT_EQ(snapshotDaysFromEnvironment(true), 0);
}

}  // namespace
}  // namespace paragon
