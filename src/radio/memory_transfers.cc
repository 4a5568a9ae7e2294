#include "radio/memory_transfers.h"

#include <algorithm>
#include <vector>

#include "foundations/field_editor.h"
#include "foundations/field_text.h"
#include "foundations/screen_ops.h"
#include "memfile/open_file_dialog.h"
#include "memfile/radio_values.h"
#include "memfile/record_check.h"
#include "platform/fault.h"
#include "platform/record_file.h"
#include "platform/terminal_guard.h"
#include "radio/memory_check.h"
#include "radio/radio_entries.h"
#include "radio/status_texts.h"
#include "radio/transfer_progress.h"

namespace paragon {
namespace {

Place promptPlace(const Ui& ui) { return {ui.form.promptRow, ui.form.promptColumn}; }

void pauseFast(SessionWithScreen& s) { waitSeconds(s.ui, s.settings.fastDelay); }

}  // namespace

void readStatus(SessionWithScreen& s, const StatusRefresh& view) {
  if (view)
    view();
  else
    refreshStatus(s.ui, s);
}

void selectChannel(SessionWithScreen& s, int channel, const StatusRefresh& view) {
  const std::string digits = twoDigits(channel);
  const StopDeferred selecting;
  sendKey(s.link, ':');
  sendKey(s.link, digits[0]);
  sendKey(s.link, digits[1]);
  readStatus(s, view);
}

bool typeRecord(SessionWithScreen& s, const MemoryRecord& r, const StatusRefresh& view) {
  // The tag goes in only once the dump shows the record's channel: a store the radio did not
  // take (a locked channel) would send the tag keys into whatever the radio does next. A radio
  // that shows that channel already (just read back) is shown another first, so that only a
  // store it takes can show it.
  const int channel = static_cast<int>(readNumber(r.channel));
  if (s.status.channel == channel) selectChannel(s, channel == 0 ? 1 : 0, view);
  const StopDeferred typing;
  for (char key : storeKeys(r)) sendKey(s.link, key);
  readStatus(s, view);
  if (s.status.channel != channel) {
    sendClear(s.link);
    return false;
  }
  for (char key : tagKeys(r)) sendKey(s.link, key);
  return true;
}

std::string listWithin(const std::vector<std::string>& items, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string next = (i ? "; " : "") + items[i];
    const std::string more = "; and " + std::to_string(items.size() - i) + " more";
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

namespace {

// Asks for the name of the new file until one is settled; it is then the open memory file, a
// temporary file that takes the name when the save ends. False when the operator backed out,
// with the previous file still in use.
bool openNewFile(SessionWithScreen& s) {
  Ui& ui = s.ui;
  const TransferForm& f = ui.form.transfer;
  const Place prompt = promptPlace(ui);
  const bool verify = s.settings.verifyOn();
  for (;;) {
    std::string typed(8, ' ');
    printAt(ui, prompt.row, prompt.column, "Enter Filename :");
    clearToPromptEnd(ui);
    if (editField(ui, typed, 8, f.nameEntry.row, f.nameEntry.column) == ExitCode::Esc) return false;
    // A name that would leave the folder is a typing slip to be corrected, not an error; where
    // the open dialog drops every character but letters and digits, the save drops the "/" too.
    if (ui.form.memfile.keepsNameCharacters && typed.find('/') != std::string::npos) {
      refuseEntry(ui, "a file name may not hold \"/\": the files are kept in this folder");
      continue;
    }
    const std::string candidate = candidateFileName(ui.form, typed);
    const Answer ok = confirm(
        ui, verify, prompt,
        f.quotedFileQuestion ? "'" + candidate + "' OK  Y/N?" : "FILE: '" + candidate + "'  Y/N?");
    if (ok == Answer::Esc) return false;
    if (ok == Answer::No) continue;
    if (fileExists(s.store.dir / trimRight(candidate))) {
      errorTone(ui);
      if (confirm(ui, f.overwriteAlwaysAsked || verify, prompt,
                  candidate + " already exists. Overwrite Y/N?") != Answer::Yes)
        continue;
    }
    try {
      try {
        beginNewFile(s.store, candidate);
      } catch (const BackupRefused& e) {
        // Said before the first key, with the choice to save all the same.
        refuseEntry(ui, e.hint());
        if (confirm(ui, true, prompt, "Save without a backup Y/N?") != Answer::Yes) continue;
        beginNewFile(s.store, candidate, false);
      }
    } catch (const Fault& e) {
      if (!isFileRefusal(e)) throw;
      refuseEntry(ui, e.hint());
      continue;
    }
    return true;
  }
}

// The records of the channels that hold a memory, into the new file; the last channel read, or
// -1 when the operator stopped the save before the first.
int readChannels(SessionWithScreen& s, const StatusRefresh& view) {
  Ui& ui = s.ui;
  const TransferForm& f = ui.form.transfer;
  const Place prompt = promptPlace(ui);
  int progressColumn = prompt.column;
  if (!f.progressInFull) {
    printAt(ui, prompt.row, prompt.column, "Reading memory channel ");
    progressColumn = ui.screen.cursorColumn();
    clearToPromptEnd(ui);
  }
  sendClear(s.link);  // a ":" a stopped program left would take channel 00's first digit
  const StatusHeld held(s);
  for (int n = 0; n <= kLastChannel; ++n) {
    if (n > 0 && stopRequested(ui, "channel")) return n - 1;
    showProgress(ui, channelProgressText(
                         n, saveSecondsLeft(kLastChannel + 1 - n, n, s.store.file.recordCount,
                                            s.settings.fastDelay)));
    const std::string channel = twoDigits(n);
    printNumberAt(ui, prompt.row, progressColumn,
                  f.progressInFull ? "Reading memory channel [##]" : "[##]", std::to_string(n));
    selectChannel(s, n, view);
    if (s.status.channel == kNoChannel) {
      printAt(ui, prompt.row, prompt.column, "Reading");
      continue;
    }
    printAt(ui, prompt.row, prompt.column, "Writing");
    if (f.pauseBeforeRecord) pauseFast(s);
    EntryFields& e = s.store.entryFields;
    std::string shown = channelText(s.status);
    e.channel = padZerosLeft(2, shown);
    recordFrequency(s.status, e.mhz, e.khz);
    e.mode = modeText(s.status);
    e.xtal = filterText(s.status);
    e.alphaTag = tagText(s.status);
    appendRecord(s.store);
    if (!f.pauseBeforeRecord) pauseFast(s);
  }
  return kLastChannel;
}

// Brings the radio's clock display back to the tag: TIME is one "B" away, DATE two.
void selectTagDisplay(SessionWithScreen& s) {
  for (char key : displaySelection(s.status.display, ClockDisplay::Tag)) sendKey(s.link, key);
}

}  // namespace

std::string_view modeKeys(const std::string& mode) {
  const RadioMode* m = findMode(mode);
  return m ? m->keys : findMode("RTTY")->keys;
}

char filterKey(const std::string& xtal) {
  const RadioFilter* f = findFilter(xtal);
  return f ? f->key : findFilter(".25")->key;
}

std::string storeKeys(const MemoryRecord& r) {
  std::string keys;
  const double mhz = readNumber(r.mhz);
  if (mhz >= 10) keys.push_back(r.mhz[0]);
  if (mhz != 0) keys.push_back(r.mhz[1]);
  keys += 'W';
  keys += r.khz;
  keys += modeKeys(r.mode);
  keys += filterKey(r.xtal);
  keys += '<';
  keys += r.channel;
  return keys;
}

std::string tagKeys(const MemoryRecord& r) {
  std::string keys = "@";
  for (char ch : r.alphaTag) keys += letterKey(ch);
  return keys;
}

std::string recordKeys(const MemoryRecord& r) { return storeKeys(r) + tagKeys(r); }

void saveRadioMemories(SessionWithScreen& s, const StatusRefresh& view) {
  Ui& ui = s.ui;
  const Place prompt = promptPlace(ui);
  if (confirm(ui, s.settings.verifyOn(), prompt, "Recall and save memories Y/N?") != Answer::Yes)
    return restPromptLine(ui);
  if (!openNewFile(s)) return restPromptLine(ui);
  // Whatever ends the save before its last channel (the line, the disk, a signal, the
  // terminal), the file it would replace is kept as it was.
  int last = -1;
  bool keepsBackup = false;
  try {
    last = readChannels(s, view);
    keepsBackup = newFileKeepsBackup(s.store);
    if (last == kLastChannel) finishNewFile(s.store);
  } catch (const Fault& e) {
    const std::string kept = abandonNewFile(s.store);
    throw Fault(e.code(), e.subject(), e.hint().empty() ? kept : e.hint() + "; " + kept);
  } catch (...) {
    abandonNewFile(s.store);
    throw;
  }
  clearProgress(ui);
  const std::string name = trimRight(s.store.file.fileName);
  std::string said;
  if (last < kLastChannel) {
    // Stopped by the operator between two channels: handled as a save that failed.
    said = "stopped after channel " + twoDigits(std::max(last, 0)) + ": " + abandonNewFile(s.store);
  } else {
    const int inUse = s.store.file.recordCount;
    said = inUse == 0
               ? "the radio has no memories in use; " + name + " is empty"
               : std::to_string(kLastChannel + 1) + " channels read, " + std::to_string(inUse) +
                     " in use, saved to " + name +
                     (keepsBackup ? " (the old file is kept as " + backupName(name) + ")" : "");
  }
  loadTables(ui, s.store);
  restPromptLine(ui);
  showNotice(ui, said);
}

void loadRadioMemories(SessionWithScreen& session, const StatusRefresh& view) {
  Ui& ui = session.ui;
  const TransferForm& f = ui.form.transfer;
  const Place prompt = promptPlace(ui);
  MemoryStore& s = session.store;
  if (f.loadRefusesEmptyFile && s.file.recordCount == 0) {
    askKeyAt(ui, prompt, false, "File empty. Press spacebar.", " ");
    return;
  }
  const std::string question =
      "Load " + std::to_string(s.file.recordCount) + " memories in " + s.file.fileName + " Y/N?";
  if (confirm(ui, true, prompt, question) != Answer::Yes)
    return restPromptLine(ui);  // asked whatever the flag says

  sendClear(session.link);  // whatever a program stopped outright left half-typed
  const StatusHeld held(session);
  readStatus(session, view);
  selectTagDisplay(session);
  if (f.clearsPromptAfterDisplaySelection) clearPromptLine(ui);

  // The keys each record takes, for the time the rest of the load needs; none for a damaged one.
  std::vector<int> keysOf;
  for (int n = 1; n <= s.file.recordCount; ++n) {
    const MemoryRecord r = readRecord(s, n);
    keysOf.push_back(recordProblem(r) ? 0 : static_cast<int>(recordKeys(r).size()));
  }
  std::vector<std::string> leftOut;
  std::vector<std::string> locked;  // the channels that did not take their store
  int loaded = 0, n = 1;
  for (; n <= s.file.recordCount; ++n) {
    if (n > 1 && stopRequested(ui, "record")) break;
    showProgress(ui, progressText("record", n, s.file.recordCount,
                                  loadSecondsLeft({keysOf.begin() + (n - 1), keysOf.end()},
                                                  session.settings.fastDelay)));
    const MemoryRecord r = readRecord(s, n);
    // A damaged record is not typed at all: its bytes would be keys to the radio.
    if (const auto problem = recordProblem(r)) {
      leftOut.push_back("record " + std::to_string(n) + ": " + *problem);
      continue;
    }
    if (f.loadProgressNamesRecord)
      printAt(ui, prompt.row, prompt.column,
              "Loading record [" + rightAligned(n, 2) + "], Memory channel [" + r.channel + "]");
    else
      printNumberAt(ui, prompt.row, prompt.column, "Loading memory channel [##]", r.channel);
    if (typeRecord(session, r, view))
      ++loaded;
    else
      locked.push_back(r.channel);
  }
  // The last record's tag, and the radio as the load left it.
  if (loaded > 0) readStatus(session, view);
  clearProgress(ui);
  restPromptLine(ui);
  const std::string name = trimRight(s.file.fileName);
  const int typed = loaded + static_cast<int>(locked.size());
  std::string said = (locked.empty() ? std::to_string(loaded)
                                     : std::to_string(loaded) + " of " + std::to_string(typed)) +
                     (loaded == 1 && locked.empty() ? " record" : " records") + " loaded from " +
                     name;
  if (!locked.empty())
    said += "; " + channelsAre(locked, true) + " locked in the radio: not loaded";
  if (n <= s.file.recordCount)
    said = "stopped after record " + std::to_string(n - 1) + ": " + said + "; records " +
           std::to_string(n) + " to " + std::to_string(s.file.recordCount) + " were not";
  if (!leftOut.empty()) said += "; not loaded: " + listWithin(leftOut, kNoticeLength - said.size());
  // The check that shows what arrived, offered with what it would take.
  if (loaded > 0 && n > s.file.recordCount && said.size() < kNoticeLength - 60)
    said += "; V verifies them against the radio (about " +
            minutesAndSeconds(verifySecondsLeft(loaded, session.settings.fastDelay)) + ")";
  showNotice(ui, said);
}

void eraseAllMemories(SessionWithScreen& s, const StatusRefresh& view, bool radioConnected) {
  Ui& ui = s.ui;
  const TransferForm& f = ui.form.transfer;
  const Place prompt = promptPlace(ui);
  if (f.eraseNeedsConnection && !radioConnected) {
    printAt(ui, prompt.row, prompt.column, "PARAGON not connected . . .");
    clearToPromptEnd(ui);
    // Long enough to be read, whatever the fast delay.
    waitSeconds(ui, std::max(kReadableSeconds, s.settings.fastDelay));
    return;
  }
  if (confirm(ui, true, prompt, "Erase ALL PARAGON memories Y/N?") != Answer::Yes) return;
  alertTones(ui);
  if (askKeyAt(ui, prompt, true, f.eraseSecondQuestion, "YyNn") != 'Y') return;
  sendClear(s.link);
  const StatusHeld held(s);
  std::vector<std::string> kept;  // channels the dump still shows after their erase: locked
  int n = 0;
  for (; n <= kLastChannel; ++n) {
    if (n > 0 && stopRequested(ui, "channel")) break;
    showProgress(
        ui, channelProgressText(n, eraseSecondsLeft(kLastChannel + 1 - n, s.settings.fastDelay)));
    printNumberAt(ui, prompt.row, prompt.column, "Erasing memory channel [##]", std::to_string(n));
    const std::string channel = twoDigits(n);
    const StopDeferred typing;
    for (char key : {':', channel[0], channel[1], 'X', 'D'}) sendKey(s.link, key);
    readStatus(s, view);
    if (s.status.channel == n) kept.push_back(channel);
  }
  clearProgress(ui);
  if (f.eraseShowsStatusAfter) readStatus(s, view);
  const std::string keptText =
      kept.empty() ? "" : "; " + channelsAre(kept, false) + " locked and kept";
  if (n > kLastChannel)
    showNotice(ui, kept.empty()
                       ? "all " + std::to_string(kLastChannel + 1) + " channels erased"
                       : std::to_string(kLastChannel + 1) + " channels sent the erase" + keptText);
  else
    showNotice(ui, "stopped: channels 00 to " + twoDigits(n - 1) + " sent the erase, " +
                       twoDigits(n) + " to " + twoDigits(kLastChannel) + " not" + keptText);
}

}  // namespace paragon
