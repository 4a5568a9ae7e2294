#include "radio/transfer_words.h"

#include <algorithm>

#include "foundations/field_text.h"
#include "memfile/memory_compare.h"
#include "memfile/memory_file.h"
#include "memfile/radio_values.h"
#include "radio/transfer_time.h"

namespace paragon {
namespace {

// What the closing words keep room for: the offer of a verify after a load, the refused
// records of a check, and the check's differences after its count.
constexpr std::size_t kVerifyOfferRoom = 60;
constexpr std::size_t kRefusedRoom = 60;
constexpr std::size_t kDifferencesRoom = 40;
constexpr std::size_t kNamedResent = 8;

std::vector<std::string> channelNames(const std::vector<int>& channels) {
  std::vector<std::string> names;
  names.reserve(channels.size());
  for (int c : channels) names.push_back(twoDigits(c));
  return names;
}

// The channels whose store the dumps showed taken neither time: the programs cannot tell a
// locked channel from keys lost twice on the line.
std::string notTakenText(const std::vector<int>& channels) {
  constexpr std::size_t kNamedAtMost = 12;  // beyond, a count: the words stay on their rows
  const bool one = channels.size() == 1;
  std::vector<std::string> names = channelNames(channels);
  if (names.size() > kNamedAtMost) {
    const std::size_t more = names.size() - (kNamedAtMost - 1);
    names.resize(kNamedAtMost - 1);
    names.push_back(std::to_string(more) + " more");
  }
  return (one ? "channel " : "channels ") + channelList(names) +
         " did not take the store twice (locked in the radio, or keys lost on the line)";
}

// When more than one record in ten was taken only when typed again, the line loses keys: said,
// with what helps.
std::string lostKeysAdvice(int secondTries, int records, const std::string& what = "records",
                           bool brief = false) {
  constexpr int kRecordsToOneLoss = 10;
  if (secondTries * kRecordsToOneLoss <= records) return {};
  return "; the radio lost keys on " + std::to_string(secondTries) + " of " +
         std::to_string(records) + " " + what +
         (brief ? " (kalibro --radio)" : ": a longer fast delay would help (kalibro --radio)");
}

// A file that holds channels twice, refused before any key: which records hold them, and what
// to do ("load" or "update" again).
std::string twiceText(const std::vector<ChannelTwice>& twice, const std::string& name,
                      const std::string& done, const std::string& again) {
  std::vector<std::string> items;
  items.reserve(twice.size());
  for (const ChannelTwice& t : twice)
    items.push_back("channel " + twoDigits(t.channel) + " in records " + std::to_string(t.first) +
                    " and " + std::to_string(t.second));
  return name + " holds " + channelList(items) + ": " + done + "; change one of each (E) and " +
         again + " again";
}

std::string refusedText(const std::vector<RecordRefused>& refused, std::size_t length) {
  std::vector<std::string> items;
  items.reserve(refused.size());
  for (const RecordRefused& r : refused)
    items.push_back("record " + std::to_string(r.number) + ": " + r.reason);
  return listWithin(items, length);
}

std::string stoppedText(const VerifyReport& c) {
  return c.stoppedAfter == 0 ? std::string()
                             : "stopped after record " + std::to_string(c.stoppedAfter) + " of " +
                                   std::to_string(c.total) + ": ";
}

std::string difference(const ChannelDiffers& d) {
  return channelDifference(
      twoDigits(d.file.channel),
      differenceTexts(d.file, d.radio, d.fields, "in the file", "in the radio"));
}

}  // namespace

std::string listWithin(const std::vector<std::string>& items, std::size_t length,
                       const std::string& separator, const std::string& whereTheRest) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string next = (i ? separator : "") + items[i];
    std::string more = separator;
    more += "and " + std::to_string(items.size() - i) + " more";
    more += whereTheRest;
    if (text.size() + next.size() + (i + 1 < items.size() ? more.size() : 0) > length && i > 0)
      return text + more;
    text += next;
  }
  return text;
}

std::string channelList(const std::vector<std::string>& channels) {
  std::string text;
  for (std::size_t i = 0; i < channels.size(); ++i)
    text += (i == 0 ? "" : i + 1 == channels.size() ? " and " : ", ") + channels[i];
  return text;
}

std::string channelsAre(const std::vector<std::string>& channels, bool named) {
  const bool one = channels.size() == 1;
  return (named ? (one ? "channel " : "channels ") : "") + channelList(channels) +
         (one ? " is" : " are");
}

std::string saveWords(const SaveReport& r, const std::string& name) {
  if (!r.complete())
    return "stopped after channel " + twoDigits(std::max(r.lastChannel, 0)) + ": " + r.abandoned;
  if (r.inUse == 0) return "the radio has no memories in use; " + name + " is empty";
  return std::to_string(kLastChannel + 1) + " channels read, " + std::to_string(r.inUse) +
         " in use, saved to " + name +
         (r.keptBackup ? " (the old file is kept as " + backupName(name) + ")" : "");
}

// Where the radio's channels are kept as they were before `what` changed them.
std::string snapshotText(const std::string& snapshot, const std::string& what) {
  if (snapshot.empty()) return {};
  return "; the radio's channels before the " + what + " are in " + snapshot;
}

std::string loadWords(const LoadReport& r, const std::string& name, double fastDelay) {
  if (!r.channelsTwice.empty()) return twiceText(r.channelsTwice, name, "nothing loaded", "load");
  if (r.stoppedInSnapshot)
    return "stopped while the radio's channels were read for their snapshot: nothing loaded";
  const int typed = r.loaded + static_cast<int>(r.notTaken.size());
  std::string said =
      (r.notTaken.empty() ? std::to_string(r.loaded)
                          : std::to_string(r.loaded) + " of " + std::to_string(typed)) +
      (r.loaded == 1 && r.notTaken.empty() ? " record" : " records") + " loaded from " + name +
      snapshotText(r.snapshot, "load");
  if (!r.notTaken.empty()) said += "; " + notTakenText(r.notTaken) + ": not loaded";
  if (!r.tagsNotTaken.empty())
    said += "; " + std::string(r.tagsNotTaken.size() == 1 ? "channel " : "channels ") +
            channelList(channelNames(r.tagsNotTaken)) +
            " did not show the tag typed twice (keys lost on the line)";
  // The advice in brief when the rows would not take it whole.
  const std::string advice = lostKeysAdvice(r.secondTries, typed);
  said += said.size() + advice.size() > kNoticeLength
              ? lostKeysAdvice(r.secondTries, typed, "records", true)
              : advice;
  if (r.stoppedAfter != 0)
    said = "stopped after record " + std::to_string(r.stoppedAfter) + ": " + said + "; records " +
           std::to_string(r.stoppedAfter + 1) + " to " + std::to_string(r.total) + " were not";
  if (!r.refused.empty())
    said += "; not loaded: " + refusedText(r.refused, kNoticeLength - said.size());
  // The check that shows what arrived, offered with what it would take.
  if (r.loaded > 0 && r.stoppedAfter == 0 && said.size() < kNoticeLength - kVerifyOfferRoom)
    said += "; V verifies them against the radio (about " +
            minutesAndSeconds(verifySecondsLeft(r.loaded, fastDelay)) + ")";
  return said;
}

std::string eraseWords(const EraseReport& r) {
  // What the dumps showed of the channels the erase left: each group named once.
  const auto group = [](const std::vector<int>& channels, const std::string& one,
                        const std::string& several) {
    if (channels.empty()) return std::string();
    return "; " + channelList(channelNames(channels)) + (channels.size() == 1 ? one : several);
  };
  const std::string left =
      group(r.kept,
            " did not take a store and is kept (locked in the radio, or keys lost on the line)",
            " did not take a store and are kept (locked in the radio, or keys lost on the line)") +
      group(r.stillHeld,
            " still holds its memory (locked in the radio, or its X key lost on the line, which "
            "locks it)",
            " still hold their memories (locked in the radio, or their X keys lost on the line, "
            "which locks them)") +
      group(r.notErased,
            " did not take the erase in three tries (keys lost on the line) and holds the VFO's "
            "setting",
            " did not take the erase in three tries (keys lost on the line) and hold the VFO's "
            "setting") +
      lostKeysAdvice(r.secondTries, r.inUse, "channels in use");
  const std::string kept = snapshotText(r.snapshot, "erase");
  if (!r.stopped())
    return (left.empty() ? "all " + std::to_string(kLastChannel + 1) + " channels erased"
                         : std::to_string(kLastChannel + 1) + " channels sent the erase" + left) +
           kept;
  return "stopped: channels 00 to " + twoDigits(r.erased - 1) + " sent the erase, " +
         twoDigits(r.erased) + " to " + twoDigits(kLastChannel) + " not" + left + kept;
}

std::vector<std::string> differenceLines(const VerifyReport& r) {
  std::vector<std::string> lines;
  lines.reserve(r.differing.size());
  for (const ChannelDiffers& d : r.differing) lines.push_back(difference(d));
  return lines;
}

std::string verifyWords(const VerifyReport& c, const std::string& name) {
  std::string said = stoppedText(c);
  if (c.differing.empty()) {
    said +=
        std::to_string(c.checked) + " of " + std::to_string(c.checked) + " channels as in " + name;
  } else {
    said += std::to_string(c.differing.size()) + " of " + std::to_string(c.checked) +
            " channels differ from " + name + ": ";
    said += listWithin(differenceLines(c),
                       kNoticeLength - std::min(kNoticeLength - kDifferencesRoom, said.size()));
  }
  if (!c.refused.empty()) said += "; not checked: " + refusedText(c.refused, kRefusedRoom);
  return said;
}

std::string updateWords(const UpdateReport& u, const std::string& name) {
  if (!u.channelsTwice.empty()) return twiceText(u.channelsTwice, name, "nothing sent", "update");
  const VerifyReport& c = u.check;
  const std::string total = std::to_string(c.checked);
  std::string said = stoppedText(c);
  if (c.differing.empty()) {
    said += total + " of " + total + " channels as in " + name + ": nothing sent";
  } else {
    said += std::to_string(c.differing.size()) + " of " + total + " channels differed: ";
    if (u.declined) return said + "nothing sent";
    if (u.notTaken.empty() && u.still.empty() && !u.stopped)
      said += "sent and verified";
    else
      said += std::to_string(u.verified) + " verified";
    // Named while the rows take it, else counted: the closing words are never cut, and verify
    // lists every channel that differs.
    const auto compose = [&](bool counted) {
      std::string tail;
      if (!u.notTaken.empty())
        tail += counted ? ", " + std::to_string(u.notTaken.size()) +
                              " channels did not take the store twice (locked in the radio, or "
                              "keys lost)"
                        : ", " + notTakenText(u.notTaken);
      if (u.stopped && c.stoppedAfter == 0)
        tail += ", stopped after " + std::to_string(u.sent) + " of them";
      if (!u.resent.empty())
        tail += u.resent.size() <= kNamedResent && !counted
                    ? "; sent twice: " + channelList(channelNames(u.resent))
                    : "; " + std::to_string(u.resent.size()) + " sent twice";
      tail += lostKeysAdvice(u.secondTries, u.sent);
      tail += snapshotText(u.snapshot, "update");
      std::vector<std::string> still;
      still.reserve(u.still.size());
      for (const ChannelDiffers& d : u.still)
        still.push_back("channel " + twoDigits(d.file.channel) + " (" + fieldNames(d.fields) +
                        ") still differs");
      std::string stillText;
      if (counted && still.size() > 1)
        stillText =
            ", " + std::to_string(still.size()) + " channels still differ (see the list: V)";
      else if (!still.empty())
        stillText = ", " + listWithin(still,
                                      kNoticeLength -
                                          std::min(kNoticeLength, said.size() + tail.size() + 2),
                                      ", ", " (see the list: V)");
      return stillText + tail;
    };
    std::string rest = compose(false);
    if (said.size() + rest.size() > kNoticeLength) rest = compose(true);
    const std::string tail = rest;
    said += tail;
  }
  if (!c.refused.empty()) said += "; not checked: " + refusedText(c.refused, kRefusedRoom);
  return said;
}

}  // namespace paragon
