#include "dialogs/transfer_dialogs.h"

#include "dialogs/open_file_dialog.h"
#include "dialogs/transfer_progress.h"
#include "foundations/field_text.h"
#include "memfile/radio_values.h"
#include "platform/fault.h"
#include "platform/record_file.h"
#include "radio/memory_transfers.h"
#include "radio/radio_snapshot.h"
#include "radio/transfer_words.h"
#include "screen/field_editor.h"
#include "screen/screen_ops.h"

namespace paragon {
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
    std::string typed(kFileNameTyped, ' ');
    printAt(ui, prompt.row, prompt.column, "Enter Filename :");
    clearToPromptEnd(ui);
    if (editField(ui, typed, kFileNameTyped, f.nameEntry.row, f.nameEntry.column) == ExitCode::Esc)
      return false;
    if (const auto refusal = ui.form.steps.saveNameRefusal(typed)) {
      refuseEntry(ui, *refusal);
      continue;
    }
    // The file the open would open under that name, in whatever capitals it has.
    std::vector<std::string> several;
    const std::string candidate =
        existingName(s.store.dir, candidateFileName(ui.form, typed), &several);
    if (!several.empty()) {
      refuseEntry(ui, trimRight(candidate) + " names " + std::to_string(several.size()) +
                          " files here that differ only in capitals (" + channelList(several) +
                          "): save under another name, or rename one of them");
      continue;
    }
    const Answer ok =
        confirm(ui, verify, prompt, f.fileQuestionBefore + candidate + f.fileQuestionAfter);
    if (ok == Answer::Esc) return false;
    if (ok == Answer::No) continue;
    // A name a killed save claimed, which nobody holds, holds nothing to overwrite.
    removeAbandonedClaim(s.store.dir / trimRight(candidate));
    if (fileExists(s.store.dir / trimRight(candidate))) {
      errorTone(ui);
      if (confirm(ui, ui.form.steps.asksOverwrite(verify), prompt,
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

// The save's prompt line: the channel being read, and whether its record is being written.
class SaveOnScreen : public ProgressOnScreen {
 public:
  SaveOnScreen(SessionWithScreen& s, const StatusView& view) : ProgressOnScreen(s.ui, view) {
    const Place prompt = promptPlace(ui_);
    progressColumn_ = prompt.column;
    if (const std::string& lead = ui_.form.transfer.saveProgressLead; !lead.empty()) {
      printAt(ui_, prompt.row, prompt.column, lead);
      progressColumn_ = ui_.screen.cursorColumn();
      clearToPromptEnd(ui_);
    }
  }
  void channelBegun(int channel, double secondsLeft) override {
    ProgressOnScreen::channelBegun(channel, secondsLeft);
    printNumberAt(ui_, ui_.form.promptRow, progressColumn_, ui_.form.transfer.saveProgressChannel,
                  std::to_string(channel));
  }
  void channelRead(int, bool inUse) override {
    printAt(ui_, ui_.form.promptRow, ui_.form.promptColumn, inUse ? "Writing" : "Reading");
  }

 private:
  int progressColumn_ = 0;
};

// The load's prompt line: the record being typed.
class LoadOnScreen : public ProgressOnScreen {
 public:
  using ProgressOnScreen::ProgressOnScreen;
  void transferBegun() override { ui_.form.steps.afterTagDisplaySelected(ui_); }
  void storeBegun(int number, const Memory& m) override {
    ui_.form.steps.showLoading(ui_, number, m.channel);
  }
};

// The erase's prompt line: the channel being read before the erase, then each being erased.
class EraseOnScreen : public ProgressOnScreen {
 public:
  using ProgressOnScreen::ProgressOnScreen;
  void snapshotBegun(int number, int total, double secondsLeft) override {
    ProgressOnScreen::snapshotBegun(number, total, secondsLeft);
    showChannel(number - 1);
  }
  void channelBegun(int channel, double secondsLeft) override {
    ProgressOnScreen::channelBegun(channel, secondsLeft);
    showChannel(channel);
  }

 private:
  void showChannel(int channel) {
    printNumberAt(ui_, ui_.form.promptRow, ui_.form.promptColumn, "Erasing memory channel [##]",
                  std::to_string(channel));
  }
};

}  // namespace

void saveRadioMemories(SessionWithScreen& s, const StatusView& view) {
  Ui& ui = s.ui;
  const Place prompt = promptPlace(ui);
  if (confirm(ui, s.settings.verifyOn(), prompt, "Recall and save memories Y/N?") != Answer::Yes)
    return restPromptLine(ui);
  if (!openNewFile(s)) return restPromptLine(ui);
  SaveOnScreen screen(s, view);
  const SaveReport report = saveMemories(s, screen, ui.form.steps.saveOptions());
  clearProgress(ui);
  const std::string said = saveWords(report, trimRight(s.store.file.fileName));
  loadTables(ui, s.store);
  restPromptLine(ui);
  showClosingWords(ui, said);
}

void loadRadioMemories(SessionWithScreen& session, const StatusView& view) {
  Ui& ui = session.ui;
  const Place prompt = promptPlace(ui);
  MemoryStore& s = session.store;
  if (s.file.recordCount == 0 && ui.form.steps.refusesEmptyLoad(ui, s)) return;
  const std::string question =
      "Load " + std::to_string(s.file.recordCount) + " memories in " + s.file.fileName + " Y/N?";
  if (confirm(ui, true, prompt, question) != Answer::Yes)
    return restPromptLine(ui);  // asked whatever the flag says
  LoadOnScreen screen(ui, view);
  const LoadReport report = loadMemories(session, screen);
  clearProgress(ui);
  std::string words = loadWords(report, trimRight(s.file.fileName), session.settings.fastDelay);
  // A snapshot loaded back: the channels it lists as empty before the transfer that filled them
  // are offered their erase, so that the radio is as it was.
  const auto listed = listedSnapshot(s.dir, s.file.fileName);
  if (listed && !listed->free.empty() && report.channelsTwice.empty() &&
      !report.stoppedInSnapshot && report.stoppedAfter == 0 &&
      confirm(ui, true, prompt, freeAgainQuestion(listed->free)) == Answer::Yes) {
    EraseOnScreen erasing(ui, view);
    words += "; " + freeAgainWords(eraseChannels(session, erasing, listed->free), listed->free);
    clearProgress(ui);
  }
  restPromptLine(ui);
  showClosingWords(ui, words);
}

void eraseAllMemories(SessionWithScreen& s, const StatusView& view, bool radioConnected) {
  Ui& ui = s.ui;
  const TransferForm& f = ui.form.transfer;
  const Place prompt = promptPlace(ui);
  if (ui.form.steps.refusesEraseWithoutRadio(ui, s.settings.fastDelay, radioConnected)) return;
  if (confirm(ui, true, prompt, "Erase ALL PARAGON memories Y/N?") != Answer::Yes) return;
  alertTones(ui);
  if (askKeyAt(ui, prompt, true, f.eraseSecondQuestion, "YyNn") != 'Y') return;
  EraseOnScreen screen(ui, view);
  const EraseReport report = eraseMemories(s, screen, ui.form.steps.eraseOptions());
  showClosingWords(ui, eraseWords(report));
}

}  // namespace paragon
