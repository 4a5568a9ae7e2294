// The transfers over a line that loses one key in K (a noisy line, a fast delay shorter than the
// radio needs), with the simulator's radio model as the truth: every channel the report calls
// saved, loaded, erased, kept or not changed holds exactly that, no file holds a channel twice,
// every channel changed is in the snapshot, and the panel ends as it began.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "memfile/memfile_fixture.h"
#include "memfile/memory_file.h"
#include "radio/memory_check.h"
#include "radio/memory_transfers.h"
#include "radio/radio_snapshot.h"
#include "radio/transfer_words.h"
#include "sim/radio_model.h"
#include "support/engine_fixture.h"

namespace paragon {
namespace {

namespace fs = std::filesystem;
using testing::simMemory;

// What a record holds of a simulated memory: the frequency to the 100 Hz, the mode, the filter
// and the tag; nothing for an empty channel.
std::optional<Memory> held(const sim::Memory& m, int channel) {
  if (!m.used) return std::nullopt;
  Memory r;
  r.inUse = true;
  r.channel = channel;
  r.frequency = m.setting.frequency / 10 * 10;
  r.mode = findMode(sim::modeName(m.setting.mode));
  if (!r.mode) r.otherMode = sim::modeName(m.setting.mode);
  r.filter = findFilter(sim::filterName(m.setting.filter));
  r.tag = m.tag;
  return r;
}

bool same(const std::optional<Memory>& a, const std::optional<Memory>& b) {
  if (!a || !b) return !a && !b;
  return differingFields(*a, *b).empty();
}

bool contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

constexpr std::array<sim::Mode, 4> kModes = {sim::Mode::Usb, sim::Mode::Lsb, sim::Mode::Cw,
                                             sim::Mode::Am};
constexpr std::array<sim::Filter, 3> kFilters = {sim::Filter::F24, sim::Filter::F050,
                                                 sim::Filter::F60};
// Tags whose letters are panel keys when their "@" is lost: "U" and digits store, "V" recalls,
// "Z" is split, "L" and "M" the offsets, "W" swaps the VFOs, "T" is A=B, a blank fast tuning.
constexpr std::array<const char*, 8> kTags = {"CQ DX  ", "U12 NET", "ZL WM  ", "V07    ",
                                              "T BEAM ", "40 NET ", "       ", "BEACON "};

struct LossyRadio : testing::RadioSessionFixture {
  // 40 channels in use, 05, 12 and 33 locked; one key line in `every` lost, the count starting
  // at `seed`.
  LossyRadio(int every, int seed) : RadioSessionFixture(sim::RadioClockReading{3, 20, 9, 5, 7}) {
    clock.now = 9 * 3600 + 5 * 60 + 7;
    for (int ch = 0, used = 0; ch <= kLastChannel && used < 40; ++ch) {
      if ((ch * 7 + 3) % 3 == 0 && ch != 5 && ch != 12 && ch != 33) continue;
      const auto i = static_cast<std::size_t>(ch);
      radio.setMemory(ch, simMemory(350000 + ch * 40010, kModes[i % kModes.size()],
                                    kFilters[i % kFilters.size()], kTags[i % kTags.size()],
                                    ch == 5 || ch == 12 || ch == 33));
      ++used;
    }
    for (int ch = 0; ch <= kLastChannel; ++ch) before[static_cast<std::size_t>(ch)] = now(ch);
    line.losesKey = [every, n = seed](const std::string&) mutable { return ++n % every == 0; };
  }
  std::optional<Memory> now(int ch) const { return held(radio.memory(ch), ch); }
  std::optional<Memory> was(int ch) const { return before[static_cast<std::size_t>(ch)]; }
  // The dump's view of the panel the transfers must leave as they found it.
  void expectPanelAsItWas(const std::string& what) const {
    const sim::RadioModel& r = radio;
    EXPECT_EQ(r.activeVfo(), 0) << what;
    const auto d = r.dump();
    EXPECT_EQ(d[9] & 0x2F, 0x08) << what << ": no split, no offset, VFO A";
    EXPECT_EQ(d[8] & 0x0F, 0) << what << ": no TX offset";
    EXPECT_EQ(d[7] & 0x80, 0) << what << ": slow tuning";
  }
  // Every channel the transfer changed is in its snapshot as it was, or listed as free.
  void expectSnapshotHoldsWhatChanged(const std::string& snapshot, const std::string& what) {
    std::optional<SnapshotListed> listed;
    if (!snapshot.empty()) listed = listedSnapshot(dir.path, snapshot);
    std::vector<std::optional<Memory>> kept(kLastChannel + 1);
    if (listed) {
      MemoryStore store(dir.path);
      openMemoryFile(store, snapshot);
      for (int n = 1; n <= store.file.recordCount; ++n) {
        const DecodedRecord d = fromRecord(readRecord(store, n));
        ASSERT_FALSE(d.problem) << what;
        kept[static_cast<std::size_t>(d.memory.channel)] = d.memory;
      }
      closeMemoryFile(store);
    }
    for (int ch = 0; ch <= kLastChannel; ++ch) {
      if (same(now(ch), was(ch))) continue;
      ASSERT_TRUE(listed) << what << ": channel " << ch << " changed, and no snapshot is listed";
      if (was(ch)) {
        EXPECT_TRUE(same(kept[static_cast<std::size_t>(ch)], was(ch)))
            << what << ": channel " << ch << " is not in the snapshot as it was";
      } else {
        EXPECT_TRUE(contains(listed->free, ch)) << what << ": channel " << ch << " not listed free";
      }
    }
  }
  // The open file's memories, in file order.
  std::vector<Memory> records() {
    std::vector<Memory> memories;
    for (int n = 1; n <= session.store.file.recordCount; ++n)
      memories.push_back(fromRecord(readRecord(session.store, n)).memory);
    return memories;
  }
  // What every transfer that changes channels must leave: the snapshot, the panel, and the
  // snapshot's name in its words.
  void expectLeftAsSaid(const std::string& snapshot, const std::string& words,
                        const std::string& what) {
    expectSnapshotHoldsWhatChanged(snapshot, what);
    expectPanelAsItWas(what);
    if (!snapshot.empty()) {
      EXPECT_NE(words.find(snapshot), std::string::npos) << words;
    }
  }
  std::array<std::optional<Memory>, kLastChannel + 1> before{};
  TransferObserver observer;
};

struct Line {
  int every;
  int seed;
};
std::string nameOf(const Line& l) {
  return "lose every " + std::to_string(l.every) + " from " + std::to_string(l.seed);
}
// A line that loses one key in 5 can store nothing (a store takes 11 keys): the words must
// still be true.
const std::vector<Line> kLines = {{5, 0},  {5, 3},   {7, 0},  {7, 2},  {7, 5},   {13, 0},
                                  {13, 6}, {13, 11}, {29, 0}, {29, 9}, {29, 17}, {29, 26}};

// The file a load or an update types: channels the radio holds (one of them locked), channels
// it does not, some as the radio holds them.
std::string fileFor(const LossyRadio& f, bool matching) {
  std::string bytes;
  int number = 0;
  for (int ch : {0, 2, 5, 7, 9, 12, 14, 20, 27, 33, 41, 44, 50, 58, 61}) {
    std::optional<Memory> m = f.was(ch);
    if (!m || !matching || ch % 2 == 0) {
      Memory typed;
      typed.inUse = true;
      typed.channel = ch;
      typed.frequency = 1400000 + ch * 1230;
      typed.mode = findMode(ch % 3 ? "USB " : "CW  ");
      typed.filter = findFilter(ch % 3 ? "2.4" : ".50");
      typed.tag = kTags[static_cast<std::size_t>(ch) % kTags.size()];
      m = typed;
    }
    MemoryRecord r = toRecord(*m);
    r.recordNumber = static_cast<std::int16_t>(++number);
    bytes += testing::recordBytes(r);
  }
  return bytes;
}

TEST(LostKeys, ASaveWritesOnlyWhatItsDumpsShowedAndNamesTheRest) {
  for (const Line& l : kLines) {
    LossyRadio f(l.every, l.seed);
    const std::string what = nameOf(l);
    beginNewFile(f.session.store, memoryFileName("SAVED"));
    const SaveReport r = saveMemories(f.session, f.observer);
    ASSERT_TRUE(r.complete()) << what;
    MemoryStore& store = f.session.store;
    std::vector<int> inFile;
    for (int n = 1; n <= store.file.recordCount; ++n) {
      const DecodedRecord d = fromRecord(readRecord(store, n));
      ASSERT_FALSE(d.problem) << what;
      EXPECT_FALSE(contains(inFile, d.memory.channel)) << what << ": channel twice";
      inFile.push_back(d.memory.channel);
      EXPECT_TRUE(same(d.memory, f.was(d.memory.channel)))
          << what << ": channel " << d.memory.channel << " saved as the radio does not hold it";
    }
    EXPECT_TRUE(std::is_sorted(inFile.begin(), inFile.end())) << what;
    for (int ch = 0; ch <= kLastChannel; ++ch)
      if (f.was(ch) && !contains(inFile, ch)) {
        EXPECT_TRUE(contains(r.notRead, ch)) << what << ": channel " << ch << " left out silently";
      }
    if (!r.notRead.empty()) {
      EXPECT_NE(saveWords(r, "SAVED.PMF").find("kalibro --radio"), std::string::npos);
    }
    for (int ch = 0; ch <= kLastChannel; ++ch)
      EXPECT_TRUE(same(f.now(ch), f.was(ch))) << what << ": the save changed channel " << ch;
    f.expectPanelAsItWas(what);
  }
}

TEST(LostKeys, ALoadLeavesEveryChannelAsItsWordsSay) {
  for (const Line& l : kLines) {
    LossyRadio f(l.every, l.seed);
    const std::string what = nameOf(l);
    f.openWith(fileFor(f, false));
    const std::vector<Memory> records = f.records();
    const LoadReport r = loadMemories(f.session, f.observer);
    std::vector<int> changed;
    for (const ChannelHolds& c : r.changed) changed.push_back(c.channel);
    int loaded = 0;
    for (const Memory& m : records) {
      const int ch = m.channel;
      if (contains(r.notRead, ch) || contains(r.notTaken, ch)) {
        EXPECT_TRUE(same(f.now(ch), f.was(ch))) << what << ": channel " << ch << " changed";
      } else if (!contains(changed, ch)) {
        ++loaded;
        Memory expected = m;
        if (contains(r.tagsNotTaken, ch) && f.now(ch)) expected.tag = f.now(ch)->tag;
        EXPECT_TRUE(same(f.now(ch), expected)) << what << ": channel " << ch << " called loaded";
      }
    }
    EXPECT_EQ(loaded, r.loaded) << what;
    for (int ch : {5, 12, 33})  // locked: never called loaded
      EXPECT_TRUE(contains(r.notTaken, ch) || contains(r.notRead, ch) || contains(changed, ch))
          << what << ": channel " << ch;
    for (int ch = 0; ch <= kLastChannel; ++ch) {
      const bool inFile = std::any_of(records.begin(), records.end(),
                                      [&](const Memory& m) { return m.channel == ch; });
      if (!inFile && !contains(r.repairs.reached, ch)) {
        EXPECT_TRUE(same(f.now(ch), f.was(ch))) << what << ": channel " << ch << " not in the file";
      }
    }
    f.expectLeftAsSaid(r.snapshot, loadWords(r, "F.PMF", 0.1), what);
  }
}

TEST(LostKeys, AnUpdateSendsOnlyWhatDiffersAndLeavesWhatItCalls) {
  for (const Line& l : kLines) {
    LossyRadio f(l.every, l.seed);
    const std::string what = nameOf(l);
    f.openWith(fileFor(f, true));
    const std::vector<Memory> records = f.records();
    const UpdateReport u = updateMemories(f.session, f.observer);
    std::vector<int> differed, changed, still;
    for (const ChannelDiffers& d : u.check.differing) differed.push_back(d.file.channel);
    for (const ChannelHolds& c : u.changed) changed.push_back(c.channel);
    for (const ChannelDiffers& d : u.still) still.push_back(d.file.channel);
    for (const Memory& m : records) {
      const int ch = m.channel;
      const bool matched = same(f.was(ch), m);
      if (!contains(u.check.notRead, ch)) {
        EXPECT_EQ(contains(differed, ch), !matched) << what << ": channel " << ch;
      }
      if (matched || contains(u.check.notRead, ch) || contains(u.notTaken, ch)) {
        EXPECT_TRUE(same(f.now(ch), f.was(ch))) << what << ": channel " << ch << " changed";
      } else if (!contains(changed, ch) && !contains(still, ch)) {
        EXPECT_TRUE(same(f.now(ch), m)) << what << ": channel " << ch << " called verified";
      }
    }
    f.expectLeftAsSaid(u.snapshot, updateWords(u, "F.PMF"), what);
  }
}

TEST(LostKeys, AnEraseErasesWhatItCallsErasedAndNothingElseChanges) {
  for (const Line& l : kLines) {
    LossyRadio f(l.every, l.seed);
    const std::string what = nameOf(l);
    const EraseReport r = eraseMemories(f.session, f.observer);
    ASSERT_FALSE(r.stopped()) << what;
    for (int ch = 0; ch <= kLastChannel; ++ch) {
      const bool left =
          contains(r.stillHeld, ch) || contains(r.notRead, ch) || contains(r.notShown, ch);
      if (left) {
        EXPECT_TRUE(same(f.now(ch), f.was(ch))) << what << ": channel " << ch << " changed";
      } else {
        EXPECT_FALSE(f.now(ch)) << what << ": channel " << ch << " left in use without a word";
      }
    }
    for (int ch : {5, 12, 33})
      EXPECT_TRUE(contains(r.stillHeld, ch) || contains(r.notRead, ch) || contains(r.notShown, ch))
          << what << ": channel " << ch;
    f.expectLeftAsSaid(r.snapshot, eraseWords(r), what);
  }
}

TEST(LostKeys, AVerifyNamesWhatDiffersAndWhatItCouldNotRead) {
  for (const Line& l : kLines) {
    LossyRadio f(l.every, l.seed);
    const std::string what = nameOf(l);
    f.openWith(fileFor(f, true));
    const VerifyReport v = verifyMemories(f.session, f.observer);
    std::vector<int> differed;
    for (const ChannelDiffers& d : v.differing) differed.push_back(d.file.channel);
    for (const Memory& m : f.records()) {
      if (contains(v.notRead, m.channel)) continue;
      EXPECT_EQ(contains(differed, m.channel), !same(f.was(m.channel), m))
          << what << ": channel " << m.channel;
    }
    EXPECT_EQ(v.checked + static_cast<int>(v.notRead.size()), v.total) << what;
  }
}

}  // namespace
}  // namespace paragon
