/*
 * Turns the reports of a save, load, erase, verify and update into the closing words the operator
 * reads. Helpers such as leftAsWords, repairsWords, lostKeysAdvice and snapshotText return either
 * nothing or a fragment that starts with "; ", so the callers append them without asking whether
 * there was anything to say. A load's and an update's words are composed in full first and, where
 * the notice's rows would not take them, once more with channels counted instead of named. Refused
 * records and the offer of a check are fitted to what is already said, so they have to be appended
 * after it. Nothing is kept between calls: the text depends on the report and the arguments alone.
 */
#include "radio/transfer_words.h"

#include <algorithm>

#include "foundations/field_text.h"
#include "foundations/text_rows.h"
#include "memfile/memory_compare.h"
#include "memfile/memory_file.h"
#include "memfile/radio_values.h"
#include "radio/transfer_time.h"

namespace paragon {
namespace {

// What the closing words keep room for: the check's differences after its count.
constexpr std::size_t kDifferencesRoom = 40;
// An update names up to this many channels it sent twice; from the ninth on it gives their number
// instead.
constexpr std::size_t kNamedResent = 8;

std::vector<std::string> channelNames(const std::vector<int>& channels) {
  std::vector<std::string> names;
  names.reserve(channels.size());
  for (int c : channels) names.push_back(twoDigits(c));
  return names;
}

// Channels as the closing words name them, a run of three or more as its ends: "00 to 17, 20
// and 33 to 40".
std::string channelRuns(const std::vector<int>& channels) {
  // Runs are found in the order given, so the list has to be ascending and without repeats: 4, 4,
  // 5 would give "04, 04 and 05". No channels give empty text.
  std::vector<std::string> items;
  for (std::size_t i = 0; i < channels.size();) {
    // `j` ends as the last index of the run that starts at `i`. For 0, 1, 2, 5, 6 it stops at 2,
    // which gives "00 to 02", then at 4, which is a run of two.
    std::size_t j = i;
    while (j + 1 < channels.size() && channels[j + 1] == channels[j] + 1) ++j;
    // A distance of 2 is three channels. A run of two is named singly, as "05 and 06".
    if (j - i >= 2) {
      items.push_back(twoDigits(channels[i]) + " to " + twoDigits(channels[j]));
    } else {
      for (std::size_t k = i; k <= j; ++k) items.push_back(twoDigits(channels[k]));
    }
    // Goes on after the run, which the inner loop has already passed over; `j` is never below `i`,
    // so the loop ends.
    i = j + 1;
  }
  return channelList(items);
}

// "channel 04", "channels 04 and 09", "channels 00 to 17".
std::string namedChannels(const std::vector<int>& channels) {
  return (channels.size() == 1 ? "channel " : "channels ") + channelRuns(channels);
}

// The words a transfer's report gives of its channels left as they were or changed, in full or
// in brief (counted, for the list of a verify): no dump showed them before, they took no store,
// or they hold neither memory.
std::string leftAsWords(const std::vector<int>& notRead, const std::string& readFor,
                        const std::vector<int>& notTaken, const std::vector<int>& putBack,
                        const std::vector<ChannelHolds>& changed, const std::string& done,
                        bool brief, const std::vector<int>& tagsNotTaken = {}) {
  std::vector<int> changedChannels;
  changedChannels.reserve(changed.size());
  for (const ChannelHolds& c : changed) changedChannels.push_back(c.channel);
  // The brief form states `done` once for all its counts: with two channels not read and one
  // without a store, "; not loaded: 2 not read and 1 took no store (see the list: V)".
  if (brief) {
    std::vector<std::string> parts;
    if (!notRead.empty()) parts.push_back(std::to_string(notRead.size()) + " not read");
    // The count of old memories given back stands inside this part, so `putBack` without any
    // `notTaken` is not mentioned in brief.
    if (!notTaken.empty())
      parts.push_back(std::to_string(notTaken.size()) + " took no store" +
                      (putBack.empty() ? ""
                                       : " (" + std::to_string(putBack.size()) +
                                             " given their old memory back)"));
    if (!changed.empty()) parts.push_back(std::to_string(changed.size()) + " hold neither memory");
    std::string said;
    if (!parts.empty()) said = "; " + done + ": " + channelList(parts);
    // A missing tag stands outside the list that `done` heads, since such a record is not among
    // those "not loaded". The full form leaves these channels to the caller: loadWords names them
    // itself.
    if (!tagsNotTaken.empty())
      said += "; " + std::to_string(tagsNotTaken.size()) + " lack their tag";
    // The pointer to the list is added only where something was said, so that an empty result
    // still means nothing to report.
    return said.empty() ? said : said + " (see the list: V)";
  }
  std::string said;
  const auto verb = [](const std::vector<int>& channels, const char* one, const char* several) {
    return std::string(channels.size() == 1 ? one : several);
  };
  if (!notRead.empty())
    said += "; " + namedChannels(notRead) + verb(notRead, " was", " were") +
            " not shown by any dump " + readFor + " (keys lost on the line): " + done;
  if (!notTaken.empty())
    said +=
        "; " + namedChannels(notTaken) +
        " did not take the store twice (locked in the radio, or keys lost on the line): " + done;
  if (!putBack.empty())
    said += "; " + namedChannels(putBack) + verb(putBack, " holds its", " hold their") +
            " old memory again (stored back after keys were lost)";
  // One or two changed channels are each told with what they hold now; from three on they are
  // named together without it, which keeps the text from growing by a whole memory per channel.
  if (changed.size() > 2) {
    said += "; " + namedChannels(changedChannels) +
            " took neither the store nor their old memory back (keys lost on the line)";
  } else {
    for (const ChannelHolds& c : changed)
      said += "; channel " + twoDigits(c.channel) +
              " took neither the store nor its old memory back (keys lost on the line) and "
              "holds " +
              c.holds;
  }
  return said;
}

// What lost tag keys changed on the panel and was put back, and the channels they reached.
std::string repairsWords(const PanelRepairs& r, bool brief = false) {
  std::string said;
  if (!r.putBack.empty())
    said += (brief ? "; put back " : "; keys lost on the line changed the panel: put back ") +
            channelList(r.putBack);
  if (!r.left.empty())
    said += "; keys lost on the line changed the panel, which could not be put back to " +
            channelList(r.left);
  if (!r.reached.empty()) {
    // typeTag notes a channel at each typing whose keys reached it, so the same one can stand here
    // twice and out of order. The copy is sorted and freed of repeats because channelRuns needs it
    // so, and because the count chooses between "that one" and "those".
    std::vector<int> reached = r.reached;
    std::sort(reached.begin(), reached.end());
    reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
    said += brief ? "; a lost \"@\" sent tag keys to " + channelRuns(reached) + " (check it)"
                  : "; a tag's keys whose \"@\" was lost reached " + namedChannels(reached) +
                        ": V verifies the file, check " +
                        (reached.size() == 1 ? "that one" : "those");
  }
  return said;
}

// When more than one record in ten was taken only when typed again, the line loses keys: said,
// with what helps.
std::string lostKeysAdvice(int secondTries, int records, const std::string& what = "records",
                           bool brief = false) {
  constexpr int kRecordsToOneLoss = 10;
  // Multiplying avoids a division that would round: 2 of 20 gives 20 <= 20 and no advice, 3 of 20
  // gives 30 and the advice. No second tries say nothing, even with no records.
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

// The refused records after `before`, as many as the notice's rows take with it, and how many
// more there are.
std::string refusedFitting(const std::string& before, const std::vector<RecordRefused>& refused) {
  // `refused` must hold at least one record, as the ends below read the first item; the callers
  // ask for that before they call.
  std::vector<std::string> items;
  items.reserve(refused.size());
  for (const RecordRefused& r : refused)
    items.push_back("record " + std::to_string(r.number) + ": " + r.reason);
  // Tries all the records first, then one fewer each time down to two. Of five refused with three
  // that fit, the text ends in "; and 2 more". `before` is measured too, but is not part of what
  // is returned.
  for (std::size_t named = items.size(); named > 1; --named) {
    std::string text = items[0];
    for (std::size_t i = 1; i < named; ++i) text += "; " + items[i];
    if (named < items.size()) text += "; and " + std::to_string(items.size() - named) + " more";
    if (fitsNoticeRows(before + text)) return text;
  }
  // The last resort names one record without measuring it, so the operator reads at least one
  // reason even where the rows are already full.
  return items.size() == 1 ? items[0]
                           : items[0] + "; and " + std::to_string(items.size() - 1) + " more";
}

// Zero means the check was not stopped, and gives empty text; otherwise the words end in ": " and
// are meant to open the sentence.
std::string stoppedText(const VerifyReport& c) {
  return c.stoppedAfter == 0 ? std::string()
                             : "stopped after record " + std::to_string(c.stoppedAfter) + " of " +
                                   std::to_string(c.total) + ": ";
}

// The channel's number is taken from the file's side of the pair, and the values are labelled by
// the side they come from.
std::string difference(const ChannelDiffers& d) {
  return channelDifference(
      twoDigits(d.file.channel),
      differenceTexts(d.file, d.radio, d.fields, "in the file", "in the radio"));
}

}  // namespace

// Joins items up to `length` bytes and closes with how many were left out. The first item goes in
// whole even when it alone is longer, so the result can exceed `length` then.
std::string listWithin(const std::vector<std::string>& items, std::size_t length,
                       const std::string& separator, const std::string& whereTheRest) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string next = (i ? separator : "") + items[i];
    std::string more = separator;
    more += "and " + std::to_string(items.size() - i) + " more";
    more += whereTheRest;
    // Room for the "and N more" is kept while items still follow, so that it fits if the next one
    // does not. With ", " and a length of 20, "aaaa", "bbbb", "cccc": the first needs 4 + 12 = 16
    // and is taken, the second 4 + 6 + 12 = 22, so "aaaa, and 2 more" is returned.
    if (text.size() + next.size() + (i + 1 < items.size() ? more.size() : 0) > length && i > 0)
      return text + more;
    text += next;
  }
  return text;
}

// Two items are joined by " and " alone, more by commas with " and " before the last: "04, 09 and
// 12". One item stands as it is, and none gives empty text.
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

bool fitsNoticeRows(std::string_view text) { return fitsRows(text, kNoticeRows); }

// An incomplete save is told by its reason alone; the counts and the backup are left out.
std::string saveWords(const SaveReport& r, const std::string& name) {
  if (!r.complete())
    return "stopped after channel " + twoDigits(std::max(r.lastChannel, 0)) + ": " + r.abandoned;
  const std::string backup =
      r.keptBackup ? " (the old file is kept as " + backupName(name) + ")" : "";
  // Asked before the count of memories: with channels unread, a count of zero does not prove that
  // the radio has no memories in use.
  if (!r.notRead.empty()) {
    const std::string advice =
        " could not be read (keys lost on the line: a longer fast delay would help, kalibro "
        "--radio)";
    return std::to_string(kLastChannel + 1) + " channels: " + std::to_string(r.inUse) +
           " saved to " + name + backup + ", " + channelRuns(r.notRead) + advice;
  }
  if (r.inUse == 0) return "the radio has no memories in use; " + name + " is empty";
  return std::to_string(kLastChannel + 1) + " channels read, " + std::to_string(r.inUse) +
         " in use, saved to " + name + backup;
}

// Where the radio's channels are kept as they were before `what` changed them.
std::string snapshotText(const std::string& snapshot, const std::string& what) {
  if (snapshot.empty()) return {};
  return "; the radio's channels before the " + what + " are in " + snapshot;
}

std::string loadWords(const LoadReport& r, const std::string& name, double fastDelay,
                      const std::string& offer) {
  if (!r.channelsTwice.empty()) return twiceText(r.channelsTwice, name, "nothing loaded", "load");
  if (r.stoppedInSnapshot)
    return "stopped while the radio's channels were read for their snapshot: nothing loaded";
  // `typed` counts the records whose store keys were tried, `asked` adds those never typed because
  // their channel was not read. With 18 loaded, 2 not taken, 1 changed and 1 not read these are 21
  // and 22: "18 of 22 records loaded". Missing tags and memories put back enter neither sum.
  const int typed = r.loaded + static_cast<int>(r.notTaken.size() + r.changed.size());
  const int asked = typed + static_cast<int>(r.notRead.size());
  // The advice and the snapshot's name always come whole; the channels named are counted
  // instead when the rows would not take them.
  const auto compose = [&](bool brief) {
    std::string said =
        (asked == r.loaded ? std::to_string(r.loaded)
                           : std::to_string(r.loaded) + " of " + std::to_string(asked)) +
        (r.loaded == 1 && asked == 1 ? " record" : " records") + " loaded from " + name;
    said += leftAsWords(r.notRead, "for the snapshot", r.notTaken, r.putBack, r.changed,
                        "not loaded", brief, r.tagsNotTaken);
    if (!r.tagsNotTaken.empty() && !brief)
      said += "; " + namedChannels(r.tagsNotTaken) +
              " did not show the tag typed twice (keys lost on the line)";
    said += repairsWords(r.repairs, brief);
    said += snapshotText(r.snapshot, "load");
    const std::string advice = lostKeysAdvice(r.secondTries, typed);
    // The advice has a short form of its own, chosen by what is said so far, so a long advice
    // alone need not turn the named channels into counts.
    said += fitsNoticeRows(said + advice) ? advice
                                          : lostKeysAdvice(r.secondTries, typed, "records", true);
    // Put round the text after the advice was fitted, so it can still make the whole too long;
    // that is why the result is measured again below. Stopped after 5 of 21, it ends in "records 6
    // to 21 were not".
    if (r.stoppedAfter != 0)
      said = "stopped after record " + std::to_string(r.stoppedAfter) + ": " + said + "; records " +
             std::to_string(r.stoppedAfter + 1) + " to " + std::to_string(r.total) + " were not";
    return said;
  };
  std::string said = compose(false);
  if (!fitsNoticeRows(said)) said = compose(true);
  // The label is passed with the text before it, so that the refused records are fitted to the
  // rows that are really left.
  if (!r.refused.empty())
    said += "; not loaded: " + refusedFitting(said + "; not loaded: ", r.refused);
  // The check that shows what arrived, offered with what it would take.
  const std::string offered =
      "; " + offer + " (about " + minutesAndSeconds(verifySecondsLeft(r.loaded, fastDelay)) + ")";
  // The offer gives way first: it is dropped when the rows are full, when nothing was loaded, or
  // when the load was stopped.
  if (r.loaded > 0 && r.stoppedAfter == 0 && fitsNoticeRows(said + offered)) said += offered;
  return said;
}

namespace {

// What the dumps showed of the channels an erase left, each group named once, every channel by
// its number (the words page past the notice's rows): an erase has no list to send the
// operator to.
std::string erasedLeftWords(const EraseReport& r) {
  // Stays empty when every channel was dealt with; eraseWords and freeAgainWords take that
  // emptiness as the sign of a complete erase.
  std::string left;
  if (!r.notRead.empty())
    left += "; " + namedChannels(r.notRead) + (r.notRead.size() == 1 ? " was" : " were") +
            " not shown by any dump (keys lost on the line): not erased";
  if (!r.stillHeld.empty())
    left += "; " + namedChannels(r.stillHeld) +
            (r.stillHeld.size() == 1
                 ? " still holds its memory (locked in the radio, or keys lost on the line: a "
                   "lost X locks it)"
                 : " still hold their memories (locked in the radio, or keys lost on the line: a "
                   "lost X locks them)");
  if (!r.notShown.empty())
    left += "; " + namedChannels(r.notShown) +
            " held a memory that no dump showed again for its erase (keys lost on the line): not "
            "erased";
  return left;
}

}  // namespace

std::string eraseWords(const EraseReport& r) {
  if (r.stoppedInRead) return "stopped while the radio's channels were read: nothing erased";
  const std::string left = erasedLeftWords(r);
  const std::string tail =
      lostKeysAdvice(r.secondTries, r.inUse, "channels in use") + snapshotText(r.snapshot, "erase");
  // Counts memories erased, while `r.erased` below is the first channel that was not sent the
  // erase. Channels not read are not taken off, as nothing showed them in use: they are named in
  // `left` instead.
  const int erased = r.inUse - static_cast<int>(r.stillHeld.size() + r.notShown.size());
  // A stopped erase is told by the range of channels reached: with `r.erased` at 18, "channels 00
  // to 17 sent the erase, 18 to 61 not". What those channels held on to follows in `left`.
  const std::string lead =
      !r.stopped() ? (left.empty() ? "all " + std::to_string(kLastChannel + 1) + " channels erased"
                                   : std::to_string(erased) + " of " + std::to_string(r.inUse) +
                                         " channels in use erased")
                   : "stopped: channels 00 to " + twoDigits(r.erased - 1) + " sent the erase, " +
                         twoDigits(r.erased) + " to " + twoDigits(kLastChannel) + " not";
  return lead + left + tail;
}

std::string stoppedDuringWords(const std::string& what, const std::vector<int>& changed,
                               const std::string& snapshot) {
  // Works on a sorted copy without repeats, as the caller's list may hold a channel more than
  // once: 9, 4, 4 becomes "channels 04 and 09".
  std::vector<int> channels = changed;
  std::sort(channels.begin(), channels.end());
  channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
  // `what` is both printed and compared: any word other than exactly "erase" is told as typing
  // into channels.
  const bool erase = what == "erase";
  std::string said = "stopped during the " + what + ": ";
  if (channels.empty())
    said += erase ? "no channel was erased" : "no channel was typed into";
  else
    said += namedChannels(channels) + (channels.size() == 1 ? " was " : " were ") +
            (erase ? "erased" : "typed into");
  if (!snapshot.empty())
    said += erase ? "; their memories are in " + snapshot
                  : "; the radio's channels before the " + what + " are in " + snapshot;
  return said;
}

std::string freeAgainQuestion(const std::vector<int>& channels) {
  constexpr std::size_t kPromptRoom = 60;  // the console's prompt line from column 11
  std::string list;
  for (int c : channels) list += (list.empty() ? "" : ", ") + twoDigits(c);
  std::string question =
      (channels.size() == 1 ? "channel " + list + " was" : "channels " + list + " were") +
      " empty before: erase " + (channels.size() == 1 ? "it" : "them") + " Y/N?";
  // Measured with its numbers, since the prompt is a single line. Four channels make 58 characters
  // and are named; five would make 62 and are counted. One channel fits, so the counted question
  // needs no singular.
  if (question.size() <= kPromptRoom) return question;
  return std::to_string(channels.size()) + " channels were empty before: erase them Y/N?";
}

std::string freeAgainWords(const EraseReport& r, const std::vector<int>& channels) {
  const std::string left = erasedLeftWords(r);
  std::string said =
      namedChannels(channels) + (channels.size() == 1 ? " was" : " were") + " empty before";
  // A stop during the reading comes before any erase, so neither channels left nor a snapshot are
  // mentioned.
  if (r.stoppedInRead) return said + ": stopped while they were read, nothing erased";
  const std::string kept = snapshotText(r.snapshot, "erase");
  if (r.stopped()) return said + ": stopped before channel " + twoDigits(r.erased) + left + kept;
  return said + (left.empty() ? ": erased again" : ": the others erased again") + left + kept;
}

// One line for each differing channel, in the report's order and uncut; verifyWords shortens the
// same lines to the notice.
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
    // The list gets what the opening words leave of the notice, but at least kDifferencesRoom.
    // Taking the smaller value first also keeps the unsigned subtraction from wrapping round when
    // `said` is longer than the notice.
    said += listWithin(differenceLines(c),
                       kNoticeLength - std::min(kNoticeLength - kDifferencesRoom, said.size()));
  }
  if (!c.notRead.empty())
    said += "; " + namedChannels(c.notRead) + (c.notRead.size() == 1 ? " was" : " were") +
            " not shown by any dump (keys lost on the line): not checked";
  if (!c.refused.empty())
    said += "; not checked: " + refusedFitting(said + "; not checked: ", c.refused);
  return said;
}

// Returns a continuation for another report's words, empty when the channels outside the file gave
// nothing to tell.
std::string radioOnlyWords(const VerifyReport& c, bool update) {
  std::string said;
  if (!c.radioOnly.empty()) {
    std::vector<int> channels;
    // These channels have no memory in the file, yet their number is read from the `file` side, so
    // the check has to set it there.
    for (const ChannelDiffers& d : c.radioOnly) channels.push_back(d.file.channel);
    const bool one = channels.size() == 1;
    said += "; and " + std::to_string(channels.size()) + (one ? " channel" : " channels") +
            " in the radio that the file leaves empty: " + channelRuns(channels);
    if (update)
      said += one ? ": nothing sent for it (an update never erases)"
                  : ": nothing sent for them (an update never erases)";
  }
  if (!c.othersNotRead.empty())
    said += "; of the channels the file leaves empty, " + namedChannels(c.othersNotRead) +
            (c.othersNotRead.size() == 1 ? " was" : " were") +
            " not shown by any dump (keys lost on the line)";
  if (c.othersStopped) said += "; stopped before the channels the file leaves empty were all read";
  return said;
}

std::string updateWords(const UpdateReport& u, const std::string& name) {
  // Comes first because such a file is refused before any key: there is no check to report.
  if (!u.channelsTwice.empty()) return twiceText(u.channelsTwice, name, "nothing sent", "update");
  const VerifyReport& c = u.check;
  const std::string total = std::to_string(c.checked);
  std::string said = stoppedText(c);
  if (c.differing.empty()) {
    said += total + " of " + total + " channels as in " + name + ": nothing sent";
    said += leftAsWords(c.notRead, "in the check", {}, {}, {}, "not changed", false);
  } else {
    said += std::to_string(c.differing.size()) + " of " + total + " channels differed: ";
    // The operator said no to sending, so there are no stores, repairs or snapshot to tell, and
    // the refused records are left out too.
    if (u.declined) return said + "nothing sent";
    if (u.notTaken.empty() && u.still.empty() && !u.stopped)
      said += "sent and verified";
    else
      said += std::to_string(u.verified) + " verified";
    // Named while the rows take it, else counted: the closing words are never cut, and verify
    // lists every channel that differs.
    const auto compose = [&](bool counted) {
      std::string tail;
      // A stop during the check already stands at the start of `said`; this one is the stop during
      // the sending.
      if (u.stopped && c.stoppedAfter == 0)
        tail += ", stopped after " + std::to_string(u.sent) + " of them";
      tail += leftAsWords(c.notRead, "in the check", u.notTaken, u.putBack, u.changed,
                          "not changed", counted);
      tail += repairsWords(u.repairs, counted);
      // Left out entirely in the counted form, as these channels did take their memory in the end
      // or are told elsewhere.
      if (!u.resent.empty() && !counted)
        tail += u.resent.size() <= kNamedResent
                    ? "; sent twice: " + channelList(channelNames(u.resent))
                    : "; " + std::to_string(u.resent.size()) + " sent twice";
      tail += snapshotText(u.snapshot, "update");
      const std::string advice = lostKeysAdvice(u.secondTries, u.sent);
      tail += !counted ? advice : lostKeysAdvice(u.secondTries, u.sent, "records", true);
      std::vector<std::string> still;
      still.reserve(u.still.size());
      for (const ChannelDiffers& d : u.still)
        still.push_back("channel " + twoDigits(d.file.channel) + " (" + fieldNames(d.fields) +
                        ") still differs");
      std::string stillText;
      // A single channel that still differs is named even in the counted form, as "1 still differ"
      // would tell less in about the same room.
      if (counted && still.size() > 1)
        stillText = ", " + std::to_string(still.size()) + " still differ";
      else if (!still.empty())
        stillText = ", " + listWithin(still,
                                      kNoticeLength -
                                          std::min(kNoticeLength, said.size() + tail.size() + 2),
                                      ", ", " (see the list: V)");
      // The channels that still differ are read before the tail but composed after it, since their
      // room is what `said` and the tail leave, less 2 for the ", ". Where nothing is left the
      // room is 0, and listWithin still gives the first channel whole.
      return stillText + tail;
    };
    std::string rest = compose(false);
    // The opening is measured with the rest. The counted form is taken as it comes, without a
    // further test.
    if (!fitsNoticeRows(said + rest)) rest = compose(true);
    const std::string tail = rest;
    said += tail;
  }
  // Applies to both outcomes above, nothing to send or something sent, and so is fitted last.
  if (!c.refused.empty())
    said += "; not checked: " + refusedFitting(said + "; not checked: ", c.refused);
  return said;
}

}  // namespace paragon
