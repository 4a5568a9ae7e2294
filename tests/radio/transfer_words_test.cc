// The closing words of the transfers and the check, rendered from their reports: the one place
// they are made, tested here once for each kind of report.
#include "radio/transfer_words.h"

#include <gtest/gtest.h>

#include "memfile/radio_values.h"

namespace paragon {
namespace {

// Checks the sentences built from save, load, erase, verify and update reports by comparing whole
// strings, so a changed comma or blank fails a row. Reports are filled in by hand, with no radio
// or file behind them, and go straight to the word functions. Small helpers build the memories and
// differences those reports carry, and a table runner compares each rendered sentence with its
// expected text. The last test turns to length: how lists are joined, collapsed into ranges and
// cut, and which parts of a crowded update must survive the cut.
Memory memory(int channel, long frequency, const char* tag) {
  Memory m;
  m.channel = channel;
  m.frequency = frequency;
  m.mode = findMode("USB ");
  m.filter = findFilter("2.4");
  m.tag = tag;
  m.inUse = true;
  return m;
}

// One channel of a check that differs in its tag.
ChannelDiffers tagDiffers(int channel) {
  Memory radio = memory(channel, 704000, "OTHER  ");
  // The list of differing fields is written by hand, not worked out from the two memories, so it
  // must be kept in step with them. The file's memory comes first and the radio's second; swapping
  // them would swap the two tags in the expected texts.
  return {memory(channel, 704000, "CQ DX  "), radio, {MemoryField::Tag}};
}

// The rendered sentence is held as a string of its own because the word functions' results are
// temporaries; the other two members point at literals, which outlive the table.
struct Case {
  const char* what;
  std::string said;
  const char* expected;
};

void expectAll(const std::vector<Case>& cases) {
  // EXPECT rather than ASSERT, so one wrong sentence does not hide the rows after it; the row's
  // description is printed with the failure.
  for (const Case& c : cases) EXPECT_EQ(c.said, c.expected) << c.what;
}

TEST(TransferWords, SaveLoadAndErase) {
  // The counts must agree by hand: 5 records less the 2 channels that took no store leaves 3
  // loaded.
  LoadReport load{.total = 5, .loaded = 3, .notTaken = {4, 9}};
  LoadReport lossy{.total = 10, .loaded = 10, .secondTries = 2};
  LoadReport stopped{.total = 5, .loaded = 2, .stoppedAfter = 2};
  LoadReport kept{.total = 2, .loaded = 2, .snapshot = "B220915A.PMF"};
  LoadReport copyStopped{.total = 2, .stoppedInSnapshot = true};
  // The refusal pairs a record's number in the file, 2, with its reason, whereas the list of
  // stores not taken holds channel numbers.
  LoadReport damaged{.total = 2, .loaded = 1, .refused = {{2, "channel 7A is not 00 to 61"}}};
  // The verify time follows the records loaded, not the total: of two reports with a total of 2,
  // the one with 2 loaded says 0:04 and the one with 1 loaded says 0:02. In the erase that left
  // channels, 8 in use less 2 still held and 1 not shown gives 5 erased; unread channel 20 is
  // outside that sum. Channel numbers count from 00, so a last channel of 61 reads as 62 channels.
  expectAll({
      {"a save", saveWords({.lastChannel = 61, .inUse = 4, .keptBackup = true}, "MINE.PMF"),
       "62 channels read, 4 in use, saved to MINE.PMF (the old file is kept as MINE.BAK)"},
      {"an empty radio", saveWords({.lastChannel = 61, .inUse = 0}, "MINE.PMF"),
       "the radio has no memories in use; MINE.PMF is empty"},
      {"a save stopped",
       saveWords({.lastChannel = 3, .abandoned = "MINE.PMF is as it was before the save"},
                 "MINE.PMF"),
       "stopped after channel 03: MINE.PMF is as it was before the save"},
      {"a load with channels that took no store", loadWords(load, "MINE.PMF", 0.5),
       "3 of 5 records loaded from MINE.PMF; channels 04 and 09 did not take the store twice "
       "(locked in the radio, or keys lost on the line): not loaded; V verifies them against the "
       "radio (about 0:05)"},
      {"a load with its snapshot", loadWords(kept, "MINE.PMF", 0.5),
       "2 records loaded from MINE.PMF; the radio's channels before the load are in "
       "B220915A.PMF; V verifies them against the radio (about 0:04)"},
      {"a load stopped while its snapshot is read", loadWords(copyStopped, "MINE.PMF", 0.5),
       "stopped while the radio's channels were read for their snapshot: nothing loaded"},
      {"an erase with its snapshot", eraseWords({.erased = 62, .snapshot = "B220915A.PMF"}),
       "all 62 channels erased; the radio's channels before the erase are in B220915A.PMF"},
      {"a load over a line that loses keys", loadWords(lossy, "MINE.PMF", 0.5),
       "10 records loaded from MINE.PMF; the radio lost keys on 2 of 10 records: a longer fast "
       "delay would help (kalibro --radio); V verifies them against the radio (about 0:18)"},
      {"a load stopped", loadWords(stopped, "MINE.PMF", 0.5),
       "stopped after record 2: 2 records loaded from MINE.PMF; records 3 to 5 were not"},
      {"a damaged record", loadWords(damaged, "MINE.PMF", 0.5),
       "1 record loaded from MINE.PMF; not loaded: record 2: channel 7A is not 00 to 61; V "
       "verifies them against the radio (about 0:02)"},
      {"an erase", eraseWords({.erased = 62}), "all 62 channels erased"},
      {"an erase that left channels",
       eraseWords({.erased = 62,
                   .inUse = 8,
                   .notRead = {20},
                   .stillHeld = {3, 9},
                   .notShown = {5},
                   .secondTries = 1}),
       "5 of 8 channels in use erased; channel 20 was not shown by any dump (keys lost on the "
       "line): not erased; channels 03 and 09 still hold their memories (locked in the radio, or "
       "keys lost on the line: a lost X locks them); channel 05 held a memory that no dump showed "
       "again for its erase (keys lost on the line): not erased; the radio lost keys on 1 of 8 "
       "channels in use: a longer fast delay would help (kalibro --radio)"},
      {"a save that could not read channels",
       saveWords({.lastChannel = 61, .inUse = 38, .notRead = {2, 3, 4, 41}}, "MINE.PMF"),
       "62 channels: 38 saved to MINE.PMF, 02 to 04 and 41 could not be read (keys lost on the "
       "line: a longer fast delay would help, kalibro --radio)"},
      {"an erase stopped", eraseWords({.erased = 10}),
       "stopped: channels 00 to 09 sent the erase, 10 to 61 not"},
      {"an erase stopped while it reads", eraseWords({.stoppedInRead = true}),
       "stopped while the radio's channels were read: nothing erased"},
  });
}

TEST(TransferWords, VerifyAndUpdate) {
  VerifyReport same{.total = 3, .checked = 3};
  VerifyReport differs{.total = 3, .checked = 3, .differing = {tagDiffers(5)}};
  UpdateReport sent{.check = differs, .sent = 1, .verified = 1};
  // A store not taken gets its own clause, while the report below, whose channel was sent again
  // and still differs, names only the field and not both values.
  UpdateReport locked{.check = differs, .sent = 1, .verified = 0, .notTaken = {5}};
  UpdateReport still{
      .check = differs, .sent = 1, .verified = 0, .still = {tagDiffers(5)}, .resent = {5}};
  expectAll({
      {"as in the file", verifyWords(same, "MINE.PMF"), "3 of 3 channels as in MINE.PMF"},
      {"a channel differs", verifyWords(differs, "MINE.PMF"),
       "1 of 3 channels differ from MINE.PMF: channel 05: tag 'CQ DX  ' in the file, 'OTHER  ' "
       "in the radio"},
      {"nothing to send", updateWords({.check = same}, "MINE.PMF"),
       "3 of 3 channels as in MINE.PMF: nothing sent"},
      {"sent and verified", updateWords(sent, "MINE.PMF"),
       "1 of 3 channels differed: sent and verified"},
      {"locked", updateWords(locked, "MINE.PMF"),
       "1 of 3 channels differed: 0 verified; channel 05 did not take the store twice (locked in "
       "the radio, or keys lost on the line): not changed"},
      {"still different after a second send", updateWords(still, "MINE.PMF"),
       "1 of 3 channels differed: 0 verified, channel 05 (tag) still differs; sent twice: 05"},
  });
  // The lines carry the same text per channel as the verify sentence, without its leading count.
  EXPECT_EQ(
      differenceLines(differs),
      std::vector<std::string>{"channel 05: tag 'CQ DX  ' in the file, 'OTHER  ' in the radio"});
}

TEST(TransferWords, ListsKeepToTheirRoom) {
  EXPECT_EQ(channelList({"04"}), "04");
  EXPECT_EQ(channelList({"04", "09", "17"}), "04, 09 and 17");
  EXPECT_EQ(channelsAre({"04", "09"}, true), "channels 04 and 09 are");
  // Joined in full the entries take 16 characters, over the room of 12, so the list is cut. The
  // result is 16 characters long as well: the first entry and the count stay even where they
  // exceed the room.
  EXPECT_EQ(listWithin({"aaaa", "bbbb", "cccc"}, 12), "aaaa; and 2 more");
  // An update that leaves many channels different is never cut: the rest are counted, and
  // verify lists them.
  UpdateReport u;
  u.check.checked = 40;
  u.sent = 30;
  for (int ch = 0; ch < 30; ++ch) {
    ChannelDiffers d;
    d.file.channel = ch;
    // Two fields per channel lengthen each entry, which helps push the list past its room.
    d.fields = {MemoryField::Frequency, MemoryField::Tag};
    u.check.differing.push_back(d);
    // The 30 differing channels split without overlap: 00 to 19 still differ, 20 to 29 took no
    // store.
    if (ch < 20) u.still.push_back(d);
    if (ch >= 20) u.notTaken.push_back(ch);
  }
  u.snapshot = "B220915A.PMF";
  const std::string said = updateWords(u, "RADIO.PMF");
  EXPECT_TRUE(fitsNoticeRows(said)) << said;
  // One of the 20 channels is named, which leaves 19 to count.
  EXPECT_NE(said.find("still differs, and 19 more (see the list: V)"), std::string::npos) << said;
  // Ten channels in a row collapse into one range, so this clause stays complete while the other
  // list is cut.
  EXPECT_NE(said.find("channels 20 to 29 did not take the store twice"), std::string::npos) << said;
  // Fewer: named, the rest counted.
  u.still.resize(5);
  // Channels 20 and 21 remain; two neighbours are joined with "and", not written as a range.
  u.notTaken.resize(2);
  u.snapshot.clear();
  const std::string fewer = updateWords(u, "RADIO.PMF");
  // With shorter lists and no snapshot clause the text is held to the plain notice length, where
  // the crowded one had only to fit the notice rows.
  EXPECT_LE(fewer.size(), kNoticeLength) << fewer;
  EXPECT_NE(fewer.find("channels 20 and 21 did not take"), std::string::npos) << fewer;
  EXPECT_NE(fewer.find("still differs, and "), std::string::npos) << fewer;
  // This looks at the first text, rendered while the snapshot was still named; clearing it later
  // does not alter that string.
  EXPECT_NE(said.find("are in B220915A.PMF"), std::string::npos) << said;
}

}  // namespace
}  // namespace paragon
