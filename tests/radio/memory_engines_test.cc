// The transfers and the check run as engines: a radio session over the fake platform, with the
// simulator's radio model at the other end of the line and no screen at all, as paragon-rigd
// holds it. What they did is asserted on their reports.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dialogs/open_file_dialog.h"
#include "memfile/memfile_fixture.h"
#include "memfile/memory_file.h"
#include "radio/memory_check.h"
#include "radio/memory_transfers.h"
#include "radio/transfer_words.h"
#include "sim/radio_model.h"
#include "support/engine_fixture.h"

namespace paragon {
namespace {

using testing::record;
using testing::recordBytes;
using testing::simMemory;

// Counts what an engine tells its observer, and stops it where a test says.
struct CountingObserver : TransferObserver {
  int statuses = 0, begun = 0, stores = 0;
  int stopBefore = 0;  // asks for a stop before this step; 0: never
  int steps = 0;
  void statusRead(const std::string&) override { ++statuses; }
  bool stopAsked(TransferUnit) override { return ++steps + 1 == stopBefore; }
  void channelBegun(int, double) override { ++begun; }
  void recordBegun(int, int, double) override { ++begun; }
  void storeBegun(int, const Memory&) override { ++stores; }
};

struct EngineFixture : testing::RadioSessionFixture {
  EngineFixture() : RadioSessionFixture(sim::RadioClockReading{3, 20, 9, 5, 7}) {
    session.snapshotDays = 0;  // the snapshots have tests of their own
    radio.setMemory(3, simMemory(1423000, sim::Mode::Usb, sim::Filter::F24, "CQ DX  "));
    radio.setMemory(4, simMemory(375000, sim::Mode::Lsb, sim::Filter::F24, "80 NET ", true));
    radio.setMemory(61, simMemory(2899900, sim::Mode::Cw, sim::Filter::F050, "BEACON "));
  }
  CountingObserver observer;
};

TEST(MemoryEngines, ASaveWritesTheChannelsInUseAndReportsThem) {
  EngineFixture f;
  beginNewFile(f.session.store, memoryFileName("RADIO"));
  const SaveReport r = saveMemories(f.session, f.observer);
  EXPECT_TRUE(r.complete());
  EXPECT_EQ(r.inUse, 3);
  EXPECT_FALSE(r.keptBackup);
  EXPECT_EQ(f.observer.begun, kLastChannel + 1);
  // The first status, each channel's dump, and for a free one at most one more: a channel in
  // use selected between, so that the next dump of no channel proves the next free. The three
  // free before the first in use (nothing to select between yet) are asked again after it.
  const int free = kLastChannel + 1 - 3;
  EXPECT_GE(f.observer.statuses, kLastChannel + 2);
  EXPECT_LE(f.observer.statuses, 1 + kLastChannel + 1 + free + 3);
  MemoryStore& store = f.session.store;
  ASSERT_EQ(store.file.recordCount, 3);
  const Memory m = fromRecord(readRecord(store, 3)).memory;
  EXPECT_EQ(m.channel, 61);
  EXPECT_EQ(m.frequency, 2899900);
  EXPECT_EQ(m.mode, findMode("CW  "));
  EXPECT_EQ(m.filter, findFilter(".50"));
  EXPECT_EQ(m.tag, "BEACON ");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(f.dir.path) / "RADIO.PMF"));
}

TEST(MemoryEngines, ASaveStoppedKeepsWhatItReadInANewName) {
  EngineFixture f;
  f.observer.stopBefore = 5;
  beginNewFile(f.session.store, memoryFileName("RADIO"));
  const SaveReport r = saveMemories(f.session, f.observer);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(r.lastChannel, 3);
  EXPECT_EQ(r.abandoned, "the 1 memory read before it is kept in RADIO.PMF");
  EXPECT_EQ(f.session.store.file.recordCount, 1);
}

TEST(MemoryEngines, ALoadReportsTheLockedChannelAndTheDamagedRecord) {
  EngineFixture f;
  f.openWith(recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
             recordBytes(record(2, "04", "07", "1500", "LSB ", "1.8", "MINE   ")) +
             recordBytes(record(3, "7A", "07", "1500", "LSB ", "1.8", "       ")) +
             recordBytes(record(4, "09", "21", "2000", "TUNE", "2.5", "RTTY   ")));
  const LoadReport r = loadMemories(f.session, f.observer);
  EXPECT_EQ(r.total, 4);
  EXPECT_EQ(r.loaded, 2);
  EXPECT_EQ(r.notTaken, std::vector<int>{4});
  EXPECT_EQ(r.secondTries, 0);
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_EQ(r.refused[0].number, 3);
  EXPECT_EQ(r.refused[0].reason, "channel 7A is not 00 to 61");
  EXPECT_EQ(r.stoppedAfter, 0);
  EXPECT_EQ(f.observer.stores, 3);
  EXPECT_EQ(f.radio.memory(7).tag, "CQ DX  ");
  EXPECT_EQ(f.radio.memory(4).tag, "80 NET ");  // locked: kept as it was
  // A mode and a filter none of the radio's are typed as the radio takes them: RTTY and .25.
  EXPECT_EQ(f.radio.memory(9).setting.mode, sim::Mode::Rtty);
  EXPECT_EQ(f.radio.memory(9).setting.filter, sim::Filter::F025);
}

// A key lost on the line leaves the store untaken (the store's "<", the eleventh key after the
// load's CLEAR) or taken as nobody typed it (a MHz digit, the third: 1.23 MHz in channel 07):
// either way it is typed once more after CLEAR, taken as typed, and counted as a second try,
// not as a channel that refused it.
TEST(MemoryEngines, AStoreThatLostAKeyIsTypedOnceMore) {
  for (const int lost : {11, 3}) {
    EngineFixture f;
    const auto radio = f.line.port->radio;
    int keys = 0;
    bool losing = false;
    f.line.port->radio = [&](std::uint8_t b) {
      if (b != '\r' && b != '\\' && ++keys == lost) losing = true;
      if (losing) {
        losing = b != '\r';  // the key and its line end go
        return std::string();
      }
      return radio(b);
    };
    f.openWith(recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")));
    const LoadReport r = loadMemories(f.session, f.observer);
    EXPECT_EQ(r.loaded, 1) << lost;
    EXPECT_EQ(r.secondTries, 1) << lost;
    EXPECT_TRUE(r.notTaken.empty()) << lost;
    EXPECT_EQ(f.radio.memory(7).setting.frequency, 1423000) << lost;
    EXPECT_EQ(f.radio.memory(7).tag, "CQ DX  ") << lost;
  }
}

// A tag key lost leaves the tag entry open: CLEAR ends it before the next record's keys, and
// the tag the dump does not show is typed once more; one lost twice is named.
TEST(MemoryEngines, ATagThatLostAKeyIsTypedOnceMore) {
  for (const int times : {1, 2}) {
    EngineFixture f;
    int lost = 0;
    f.line.losesKey = [&](const std::string& wire) {
      return wire.ends_with("\\@N?G") && lost++ < times;
    };
    f.openWith(recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
               recordBytes(record(2, "09", "07", "1500", "LSB ", "2.4", "40 NET ")));
    const LoadReport r = loadMemories(f.session, f.observer);
    EXPECT_EQ(r.loaded, 2) << times;
    EXPECT_EQ(r.tagsNotTaken, times == 1 ? std::vector<int>{} : std::vector<int>{7}) << times;
    EXPECT_EQ(f.radio.memory(7).tag == "CQ DX  ", times == 1) << times;
    EXPECT_EQ(f.radio.memory(9).setting.frequency, 715000) << times;
    EXPECT_EQ(f.radio.memory(9).tag, "40 NET ") << times;
  }
}

// The radio's range is the record's: a channel at the top of it is saved, and loaded back.
TEST(MemoryEngines, AChannelAtTheTopOfTheRangeIsSavedAndLoadedBack) {
  EngineFixture f;
  f.radio.setMemory(61, simMemory(2999990, sim::Mode::Cw, sim::Filter::F050, "TOP    "));
  beginNewFile(f.session.store, memoryFileName("TOP"));
  ASSERT_TRUE(saveMemories(f.session, f.observer).complete());
  const DecodedRecord d = fromRecord(readRecord(f.session.store, 3));
  ASSERT_FALSE(d.problem) << d.problem->reason;
  EXPECT_EQ(d.memory.frequency, 2999990);
  f.radio.setMemory(61, sim::Memory{});
  const LoadReport r = loadMemories(f.session, f.observer);
  EXPECT_TRUE(r.refused.empty());
  EXPECT_EQ(f.radio.memory(61).setting.frequency, 2999990);
}

TEST(MemoryEngines, ALoadStopsWhereTheObserverAsks) {
  EngineFixture f;
  f.openWith(recordBytes(record(1, "07", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
             recordBytes(record(2, "08", "07", "1500", "LSB ", "1.8", "       ")) +
             recordBytes(record(3, "09", "07", "1500", "LSB ", "1.8", "       ")));
  f.observer.stopBefore = 3;
  const LoadReport r = loadMemories(f.session, f.observer);
  EXPECT_EQ(r.stoppedAfter, 2);
  EXPECT_EQ(r.loaded, 2);
  EXPECT_FALSE(f.radio.memory(9).used);
}

// Read with the channels the file leaves empty, a check names those the radio holds a memory
// in apart from the differences, and an update sends nothing for them: a file's empty channel
// is no erase.
TEST(MemoryEngines, TheChannelsOnlyTheRadioHoldsAreNamedAndNotErased) {
  EngineFixture f;
  f.openWith(recordBytes(record(1, "03", "14", "2300", "USB ", "2.4", "CQ DX  ")));
  const VerifyReport v = verifyNamingRadioOnly(f.session, f.observer);
  EXPECT_EQ(v.checked, 1);
  EXPECT_TRUE(v.differing.empty());
  ASSERT_EQ(v.radioOnly.size(), 2u);
  EXPECT_EQ(v.radioOnly[0].file.channel, 4);
  EXPECT_FALSE(v.radioOnly[0].file.inUse);
  EXPECT_EQ(v.radioOnly[1].radio.tag, "BEACON ");
  EXPECT_EQ(verifyWords(v, "F.PMF") + radioOnlyWords(v, false),
            "1 of 1 channels as in F.PMF; and 2 channels in the radio that the file leaves "
            "empty: 04 and 61");
  // The console's verify reads the file's channels alone, as before.
  EXPECT_TRUE(verifyMemories(f.session, f.observer).radioOnly.empty());

  const UpdateReport u = updateNamingRadioOnly(f.session, f.observer);
  EXPECT_EQ(u.sent, 0);
  EXPECT_EQ(radioOnlyWords(u.check, true),
            "; and 2 channels in the radio that the file leaves empty: 04 and 61: nothing sent "
            "for them (an update never erases)");
  EXPECT_TRUE(f.radio.memory(4).used && f.radio.memory(61).used);
}

TEST(MemoryEngines, VerifyAndUpdateReportTheFieldsThatDifferAndWhatWasSent) {
  EngineFixture f;
  f.openWith(recordBytes(record(1, "03", "14", "2300", "USB ", "2.4", "CQ DX  ")) +
             recordBytes(record(2, "61", "28", "9990", "CW  ", ".50", "BEACON2")) +
             recordBytes(record(3, "04", "14", "0000", "USB ", "2.4", "80 NET ")) +
             recordBytes(record(4, "12", "10", "1000", "AM  ", "6.0", "TEN    ")));
  const VerifyReport v = verifyMemories(f.session, f.observer);
  EXPECT_EQ(v.checked, 4);
  ASSERT_EQ(v.differing.size(), 3u);
  EXPECT_EQ(v.differing[0].file.channel, 61);
  EXPECT_EQ(v.differing[0].fields, std::vector<MemoryField>{MemoryField::Tag});
  EXPECT_EQ(v.differing[0].radio.tag, "BEACON ");
  EXPECT_EQ(v.differing[1].fields,
            (std::vector<MemoryField>{MemoryField::Frequency, MemoryField::Mode}));
  EXPECT_EQ(v.differing[1].radio.frequency, 375000);
  EXPECT_EQ(v.differing[2].fields, std::vector<MemoryField>{MemoryField::InUse});
  EXPECT_FALSE(v.differing[2].radio.inUse);

  const UpdateReport u = updateMemories(f.session, f.observer);
  EXPECT_EQ(u.check.differing.size(), 3u);
  EXPECT_EQ(u.sent, 3);
  EXPECT_EQ(u.verified, 2);
  EXPECT_EQ(u.notTaken, std::vector<int>{4});
  EXPECT_TRUE(u.still.empty());
  EXPECT_FALSE(u.stopped);
  EXPECT_EQ(f.radio.memory(61).tag, "BEACON2");
  EXPECT_EQ(f.radio.memory(12).setting.frequency, 1010000);
  EXPECT_TRUE(verifyMemories(f.session, f.observer).differing.size() == 1);  // the locked one
}

TEST(MemoryEngines, AnEraseLeavesTheLockedChannelAsItWas) {
  EngineFixture f;
  const sim::VfoSetting vfo = f.radio.vfo(f.radio.activeVfo());
  const EraseReport r = eraseMemories(f.session, f.observer);
  EXPECT_FALSE(r.stopped());
  EXPECT_EQ(r.erased, kLastChannel + 1);
  EXPECT_EQ(r.inUse, 3);
  EXPECT_EQ(r.stillHeld, std::vector<int>{4});
  EXPECT_TRUE(r.notRead.empty() && r.notShown.empty());
  EXPECT_FALSE(f.radio.memory(3).used);
  EXPECT_FALSE(f.radio.memory(61).used);
  EXPECT_TRUE(f.radio.memory(4).used && f.radio.memory(4).locked);
  EXPECT_EQ(f.radio.memory(4).setting.frequency, 375000);
  // Nothing is stored into a channel, and the VFO is as it was.
  EXPECT_EQ(f.line.wire.find('<'), std::string::npos);
  EXPECT_EQ(f.radio.vfo(f.radio.activeVfo()).frequency, vfo.frequency);
  EraseReport stopped = [&] {
    EngineFixture g;
    g.observer.stopBefore = 63;  // 61 steps between the channels read, then the erases
    return eraseMemories(g.session, g.observer);
  }();
  EXPECT_TRUE(stopped.stopped());
  EXPECT_EQ(stopped.erased, 4);
}

// A key lost in an erase stores nothing and unlocks nothing: a lone "D" (its "X" lost) locks the
// channel with its memory, which the words name; a lost "D" leaves no "X" waiting to turn the
// next ":" into the unlock of every channel, and the channel is erased the second time.
TEST(MemoryEngines, AnEraseThatLosesAKeyStoresAndUnlocksNothing) {
  struct Case {
    std::string lost;
    std::vector<int> stillHeld;
    int secondTries;
  };
  for (const Case& c : {Case{":03X", {3, 4}, 0}, Case{":03XD", {4}, 1}, Case{":61X", {4, 61}, 0}}) {
    EngineFixture f;
    const sim::VfoSetting vfo = f.radio.vfo(f.radio.activeVfo());
    const sim::Memory m3 = f.radio.memory(3);
    bool once = false;
    f.line.losesKey = [&](const std::string& wire) {
      return wire.ends_with(c.lost) && !std::exchange(once, true);
    };
    const EraseReport r = eraseMemories(f.session, f.observer);
    EXPECT_EQ(f.line.keysLost, 1) << c.lost;
    EXPECT_EQ(r.secondTries, c.secondTries) << c.lost;
    EXPECT_EQ(r.stillHeld, c.stillHeld) << c.lost;
    EXPECT_TRUE(f.radio.memory(4).locked) << c.lost;
    for (int ch : c.stillHeld) EXPECT_TRUE(f.radio.memory(ch).used) << c.lost << ch;
    if (f.radio.memory(3).used) {
      EXPECT_EQ(f.radio.memory(3).setting.frequency, m3.setting.frequency);
    }
    EXPECT_FALSE(f.radio.memory(0).locked || f.radio.memory(12).used) << c.lost;
    const sim::VfoSetting after = f.radio.vfo(f.radio.activeVfo());
    EXPECT_EQ(after.frequency, vfo.frequency) << c.lost;
    EXPECT_EQ(after.mode, vfo.mode) << c.lost;
  }
}

}  // namespace
}  // namespace paragon
