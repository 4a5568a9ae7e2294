#include "dialogs/record_dialogs.h"

#include <algorithm>
#include <array>
#include <vector>

#include "dialogs/open_file_dialog.h"
#include "dialogs/record_form.h"
#include "foundations/field_text.h"
#include "memfile/memory.h"
#include "memfile/radio_values.h"
#include "memfile/record_entry.h"
#include "screen/field_editor.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {

constexpr char kChangeMark = '\xfb';
// The row both programs' record forms leave free: why an entry is refused goes there.
constexpr int kNoticeRow = 23;
// Said on the notice row while the form is up.
constexpr std::string_view kSecondConfirmKey =
    "Ctrl-W confirms as F10 does (for terminals that keep F10 for their menu)";

// The five fields of the record form, in the order Tab steps through them: each is edited one
// column before where its value is shown, on its row below the form's first field row.
enum Field { kChannel, kFrequency, kMode, kFilter, kTag, kFieldCount };
struct RecordField {
  int width;
  int row;
  std::string (*clean)(std::string);  // what an entry keeps of what was typed
  bool (*valid)(const std::string&);  // whether the cleaned entry is one a record can hold
};
constexpr std::array<RecordField, kFieldCount> kFields = {{
    {2, 0, cleanChannel, nullptr},
    {6, 1, cleanFrequency, isFrequency},
    {4, 2, cleanMode, isMode},
    {3, 3, cleanFilter, isFilter},
    {7, 4, cleanTag, nullptr},
}};
constexpr int kEditColumn = 41;
constexpr int kValueColumn = 42;
constexpr int kChangeColumn = 50;

ExitCode editAt(Ui& ui, Field field, std::string& text) {
  const RecordField& f = kFields[field];
  return editField(ui, text, f.width, ui.form.firstFieldRow + f.row, kEditColumn);
}

void showAt(Ui& ui, Field field, const std::string& text) {
  printAt(ui, ui.form.firstFieldRow + kFields[field].row, kValueColumn, text);
}

// The form shows a frequency to the kHz; the hundreds of hertz a record holds beside them are
// said on the form's free row.
void showHundreds(Ui& ui, const MemoryRecord& r) {
  if (r.khz.size() == 4 && r.khz[3] != '0')
    showNoticeAt(
        ui, kNoticeRow,
        "frequency " + r.mhz + "." + r.khz + " MHz: the record keeps the hundreds of hertz");
}

// Where the field editor leaves off: the next field by the key that ended the edit.
enum class Move { Next, Stay, Confirm, Leave };

Move moveBy(Ui& ui, ExitCode code, int& field, bool& wrapped) {
  wrapped = false;
  switch (code) {
    case ExitCode::Tab:
    case ExitCode::Enter:
    case ExitCode::Down:
      wrapped = field == kFieldCount;
      field = field == kFieldCount ? 1 : field + 1;
      return Move::Next;
    case ExitCode::Up: field = field == 1 ? kFieldCount : field - 1; return Move::Next;
    case ExitCode::PgUp: field = 1; return Move::Next;
    case ExitCode::PgDn: field = kFieldCount; return Move::Next;
    case ExitCode::F10:
      if (field == 1) return Move::Confirm;
      ui.speaker.bell();  // the console's standard bell, not the error tone
      return Move::Stay;
    case ExitCode::Esc: return Move::Leave;
  }
  return Move::Stay;
}

void showHint(Ui& ui, const Hint& hint, bool confirmable) {
  if (hint.foreground >= 0) setColours(ui, hint.foreground, hint.background);
  if (confirmable) {
    printAtPlace(ui, hint.at, hint.text);
    if (hint.at.column != kCentred) clearToPromptEnd(ui);
  } else if (!hint.blank.empty()) {
    printAtPlace(ui, hint.at, hint.blank);
  }
}

// Keeps the channel table's order after a record was saved or rewritten, so the next
// duplicate test sees the file as it stands.
void refreshChannelTable(MemoryStore& s, const MemoryRecord& written) {
  for (int i = 1; i <= s.file.recordCount; ++i)
    if (s.channelTable[static_cast<std::size_t>(i)].recordNumber == written.recordNumber)
      s.channelTable[static_cast<std::size_t>(i)] = written;
  sortTable(s.channelTable, s.file.recordCount, SortKey::Channel);
}

struct AddRun {
  AddRun(Ui& u, MemoryStore& st, bool v) : ui(u), s(st), verify(v), f(u.form.memfile) {}
  Ui& ui;
  MemoryStore& s;
  bool verify;
  const MemfileForm& f;
  int field = 1;
  std::string frequencyText = std::string(kFrequencyTextLength, ' ');
  bool saved = false;
  bool channelValid = false, frequencyValid = false, modeEntered = false, filterEntered = false;

  bool complete() const { return channelValid && frequencyValid && modeEntered && filterEntered; }
  // Why a record confirmed before it was complete was not written, said once the form is gone.
  std::string notWritten;

  std::string whatIsMissing() const {
    std::vector<std::string> said;
    if (!channelValid) said.emplace_back("the channel was refused or not entered");
    if (!frequencyValid) said.emplace_back("the frequency was refused or not entered");
    if (!modeEntered) said.emplace_back("the mode was not entered");
    if (!filterEntered) said.emplace_back("the filter was not entered");
    std::string text;
    for (std::size_t i = 0; i < said.size(); ++i)
      text += (i == 0 ? "" : i + 1 == said.size() ? " and " : ", ") + said[i];
    return text;
  }

  void showNumber() {
    printNumberAt(ui, ui.form.recordNumberRow, ui.form.recordNumberColumn, "##",
                  std::to_string(s.file.nextRecord));
  }

  // Returns the key that ended the edit; Esc means the dialog is left at once.
  ExitCode channel() {
    EntryFields& e = s.entryFields;
    for (;;) {
      const ExitCode code = editAt(ui, kChannel, e.channel);
      if (code == ExitCode::Esc) return code;
      // Passing through a refused channel leaves it refused: its mark is no channel 00.
      std::string digits = e.channel;
      const bool stillRefused =
          e.channel.find(kChangeMark) != std::string::npos && keepOnly(digits, kDigits).empty();
      e.channel = cleanChannel(e.channel);
      if (stillRefused || readNumber(e.channel) > kLastChannel) {
        e.channel = "\xfb ";
        refuseEntry(ui, "channels are 00 to " + std::to_string(kLastChannel), kNoticeRow);
        channelValid = false;
      } else {
        channelValid = true;
      }
      if (const auto used =
              s.file.recordCount > 0 ? findChannel(s, trimRight(e.channel)) : std::nullopt) {
        showRecord(ui, kStoredRecord, *used);
        setColours(ui, kPlainText);
        showHundreds(ui, *used);
        e.channel = "  ";
        errorTone(ui);
        askKeyAt(ui, f.duplicateMessage, false, f.duplicateText, " ");
        resetRecordForm(ui);
        showNumber();
        continue;
      }
      showAt(ui, kChannel, e.channel);
      return code;
    }
  }

  ExitCode frequency() {
    EntryFields& e = s.entryFields;
    const ExitCode code = editAt(ui, kFrequency, frequencyText);
    const std::string typed = cleanFrequency(frequencyText);
    const std::string f6 = normaliseFrequency(typed);
    if (isFrequency(f6)) {
      frequencyText = f6;
      splitFrequency(f6, e.mhz, e.khz, hundredsTyped(typed));
      frequencyValid = true;
    } else {
      refuseEntry(ui, std::string(kEntryRangeRefusal), kNoticeRow);
      frequencyText = std::string("\xfb") + "     ";
      frequencyValid = false;
    }
    showAt(ui, kFrequency, frequencyText);
    return code;
  }

  // The mode and the filter: an entry a record cannot hold takes the form's default.
  ExitCode choice(Field which, std::string& value, const char* standard, bool& entered) {
    const ExitCode code = editAt(ui, which, value);
    value = kFields[which].clean(value);
    if (!kFields[which].valid(value)) value = standard;
    entered = true;
    showAt(ui, which, value);
    return code;
  }
  ExitCode mode() { return choice(kMode, s.entryFields.mode, "USB ", modeEntered); }
  ExitCode filter() { return choice(kFilter, s.entryFields.xtal, "6.0", filterEntered); }

  ExitCode tag() {
    EntryFields& e = s.entryFields;
    const ExitCode code = editAt(ui, kTag, e.alphaTag);
    e.alphaTag = cleanTag(e.alphaTag);
    showAt(ui, kTag, e.alphaTag == std::string(kTagLength, ' ') ? "NONE..." : e.alphaTag);
    return code;
  }

  ExitCode editCurrent() {
    static constexpr std::array<ExitCode (AddRun::*)(), kFieldCount> kEdits = {
        &AddRun::channel, &AddRun::frequency, &AddRun::mode, &AddRun::filter, &AddRun::tag};
    return (this->*kEdits[static_cast<std::size_t>(field - 1)])();
  }

  // Edits until the record is confirmed (true) or the dialog is to be left (false).
  bool editRecord() {
    for (;;) {
      const int editing = field;
      const ExitCode code = editCurrent();
      if (code == ExitCode::Esc) return false;
      bool wrapped = false;
      const Move move = moveBy(ui, code, field, wrapped);
      if (wrapped) showHint(ui, f.addHint, complete());
      if (move == Move::Leave) return false;
      if (move == Move::Stay) field = editing;
      if (move != Move::Confirm) continue;
      if (!complete()) {
        notWritten = "the record was not written: " + whatIsMissing();
        return false;
      }
      const char answer =
          verify ? askKeyAt(ui, f.saveQuestion, true, "S)ave, E)dit, or A)bort ?", "SsEeAa\x1b")
                 : 'S';
      if (answer == 'S') return true;
      if (answer != 'E') return false;
      showNumber();
      field = 1;
    }
  }

  void run() {
    addUntilLeft();
    if (!notWritten.empty()) showNotice(ui, notWritten);
  }

  void addUntilLeft() {
    drawRecordForm(ui, s, f.addModeWord);
    const RowShown secondKey(ui, kNoticeRow, 1, kSecondConfirmKey);
    clearEntry(s);
    for (;;) {
      channelValid = frequencyValid = modeEntered = filterEntered = false;
      if (s.file.recordCount >= kMaxRecords) {
        alertTones(ui);
        askKeyAt(ui, f.fullMessage, false, s.file.fileName + "FULL!  Press ESC", "\x1b");
        ui.form.steps.afterFileFull(ui);
        if (saved) loadTables(ui, s);
        return;
      }
      showNumber();
      if (!editRecord()) break;
      refreshChannelTable(s, appendRecord(s));
      saved = true;
      resetRecordForm(ui);
      field = 1;
    }
    clearMessageArea(ui);
    if (saved) loadTables(ui, s);
  }
};

struct EditRun {
  EditRun(Ui& u, MemoryStore& st, bool v)
      : ui(u), s(st), verify(v), f(u.form.memfile), top(u.form.firstFieldRow) {}
  Ui& ui;
  MemoryStore& s;
  bool verify;
  const MemfileForm& f;
  int top;
  bool saved = false;
  MemoryRecord stored;
  std::string channel, frequency, mode, filter, tag;
  char hundreds = '0';  // of the record's frequency: kept unless another frequency is typed
  std::array<bool, kFieldCount> changed{};

  bool anyChange() const {
    return std::find(changed.begin(), changed.end(), true) != changed.end();
  }

  void mark(int field, bool on) {
    changed[static_cast<std::size_t>(field - 1)] = on;
    printAt(ui, top + kFields[static_cast<std::size_t>(field - 1)].row, kChangeColumn,
            std::string(1, on ? kChangeMark : ' '));
  }

  ExitCode editChannel() {
    const ExitCode code = editAt(ui, kChannel, channel);
    if (code == ExitCode::Esc) return code;
    channel = channel == "  " || readNumber(channel) > kLastChannel ? stored.channel
                                                                    : cleanChannel(channel);
    if (const auto used = findChannel(s, trimRight(channel))) {
      if (channel != stored.channel) {
        ui.form.steps.channelInUse(ui, f.editQuestion, trimRight(channel), used->recordNumber,
                                   [&] { showAt(ui, kChannel, channel); });
        channel = stored.channel;
      }
      printAt(ui, top, kChangeColumn, " ");
    } else {
      mark(1, true);
    }
    showAt(ui, kChannel, channel);
    return code;
  }

  // The mode and filter: a changed entry that is valid is marked, any other change puts the
  // record's own value back.
  void checkChange(int field, std::string& value, const std::string& original, bool valid) {
    if (value == original) return;
    if (valid) {
      mark(field, true);
    } else {
      value = original;
      mark(field, false);
    }
  }

  ExitCode editFrequency() {
    const ExitCode code = editAt(ui, kFrequency, frequency);
    frequency = cleanFrequency(frequency);
    const std::string original = stored.frequencyText();
    if (frequency != original) {
      if (isFrequency(frequency)) {
        hundreds = hundredsTyped(frequency);
        frequency = normaliseFrequency(frequency);
        mark(2, true);
      } else {
        frequency = original;
        mark(2, false);
      }
    }
    frequency = padRight(frequency, kFrequencyTextLength);
    showAt(ui, kFrequency, frequency);
    return code;
  }

  // The mode and the filter: a changed entry a record cannot hold puts the record's own back.
  ExitCode editChoice(Field field, std::string& value, const std::string& original) {
    const ExitCode code = editAt(ui, field, value);
    value = kFields[field].clean(value);
    checkChange(field + 1, value, original, kFields[field].valid(value));
    value = padRight(value, static_cast<std::size_t>(kFields[field].width));
    showAt(ui, field, value);
    return code;
  }
  ExitCode editMode() { return editChoice(kMode, mode, stored.mode); }
  ExitCode editFilter() { return editChoice(kFilter, filter, stored.xtal); }

  ExitCode editTag() {
    const ExitCode code = editAt(ui, kTag, tag);
    tag = cleanTag(tag);
    mark(kTag + 1, tag != stored.alphaTag);  // the fields are numbered from 1
    showAt(ui, kTag, tag);
    return code;
  }

  ExitCode editCurrent(int field) {
    static constexpr std::array<ExitCode (EditRun::*)(), kFieldCount> kEdits = {
        &EditRun::editChannel, &EditRun::editFrequency, &EditRun::editMode, &EditRun::editFilter,
        &EditRun::editTag};
    return (this->*kEdits[static_cast<std::size_t>(field - 1)])();
  }

  enum class Outcome { Written, Dropped, Leave };

  Outcome editRecord(int n) {
    int field = 1;
    for (;;) {
      const int editing = field;
      const ExitCode code = editCurrent(field);
      if (code == ExitCode::Esc) return Outcome::Leave;
      bool wrapped = false;
      const Move move = moveBy(ui, code, field, wrapped);
      if (wrapped) showHint(ui, f.editHint, anyChange());
      if (move == Move::Leave) return Outcome::Leave;
      if (move == Move::Stay) field = editing;
      if (move != Move::Confirm) continue;
      if (!anyChange()) return Outcome::Dropped;
      if (verify && askKeyAt(ui, f.editQuestion, true, "Record OK Y/N?", "YyNn") == 'N') {
        field = 1;
        continue;
      }
      if (changed[0] && ui.form.steps.confirmsChannelChange(verify)) {
        const std::string question = "Channel changed from " + trimRight(stored.channel) + " to " +
                                     trimRight(channel) + f.channelQuestionEnd;
        if (askKeyAt(ui, f.editQuestion, true, question, "YyNn") == 'N') return Outcome::Dropped;
      }
      resetRecordForm(ui);
      MemoryRecord r;
      r.recordNumber = static_cast<std::int16_t>(n);
      r.channel = channel;
      splitFrequency(frequency, r.mhz, r.khz, hundreds);
      r.mode = mode;
      r.xtal = filter;
      r.alphaTag = tag;
      writeRecord(s, n, r);
      refreshChannelTable(s, r);
      clearEntry(s);
      saved = true;
      return Outcome::Written;
    }
  }

  void leave() {
    ui.form.steps.beforeLeavingEdit(ui);
    clearMessageArea(ui);
    if (saved) loadTables(ui, s);
    ui.form.steps.afterLeavingEdit(ui);
  }

  void run() {
    if (s.file.recordCount == 0) {
      ui.form.steps.beforeEmptyFileMessage(ui);
      askKeyAt(ui, f.emptyFileMessage, false, "File empty. Press spacebar.", " ");
      return;
    }
    const RowShown secondKey(ui, kNoticeRow, 1, kSecondConfirmKey);
    std::string numberText = "  ";
    for (;;) {
      if (ui.form.steps.editFormDrawn() == EditFormMoment::BeforeNumber)
        drawRecordForm(ui, s, "Edit");
      const std::string prompt = "Enter record number to edit (1-62) :";
      printAtPlace(ui, f.numberPrompt, prompt);
      if (f.numberPrompt.column != kCentred) clearToPromptEnd(ui);
      editField(ui, numberText, 2, f.numberEntry.row, f.numberEntry.column);
      keepOnly(numberText, kDigits);
      padZerosLeft(2, numberText);
      const int n = static_cast<int>(readNumber(numberText));
      numberText = "  ";
      if (n == 0) return leave();
      if (n > s.file.recordCount) {
        showNoticeAt(ui, kNoticeRow,
                     "records are 1 to " + std::to_string(s.file.recordCount) + " in " +
                         trimRight(s.file.fileName));
        continue;
      }
      stored = readRecord(s, n);
      if (ui.form.steps.editFormDrawn() == EditFormMoment::AfterNumber)
        drawRecordForm(ui, s, "Edit");
      showRecord(ui, kStoredRecord, stored);
      setColours(ui, kPlainText);
      showHundreds(ui, stored);
      if (verify) {
        if (askKeyAt(ui, f.editQuestion, true, "Edit this record Y/N?", "YyNn") == 'N') {
          resetRecordForm(ui);
          continue;
        }
      } else {
        printAt(ui, f.verifyOffBlank.row, f.verifyOffBlank.column,
                std::string(static_cast<std::size_t>(f.verifyOffBlankWidth), ' '));
      }
      channel = stored.channel;
      frequency = stored.frequencyText();
      hundreds = stored.khz.size() == 4 ? stored.khz[3] : '0';
      mode = stored.mode;
      filter = stored.xtal;
      tag = stored.alphaTag;
      changed = {};
      const Outcome outcome = editRecord(n);
      if (outcome == Outcome::Leave) return leave();
      if (outcome == Outcome::Dropped) resetRecordForm(ui);
    }
  }
};

}  // namespace

void addRecords(Ui& ui, MemoryStore& s, bool verify) { AddRun(ui, s, verify).run(); }

void editRecords(Ui& ui, MemoryStore& s, bool verify) { EditRun(ui, s, verify).run(); }

}  // namespace paragon
