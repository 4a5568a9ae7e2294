#pragma once
// The steps the two programs' copies of a shared dialog take differently: a question asked or
// not, a tone before or after, a line cleared or kept. Each program has one implementation
// beside its form (torvek_form.cc, veltran_form.cc); the shared dialogs call it where the step
// falls and never ask which program they run in.
#include <functional>
#include <optional>
#include <string>

#include "memfile/memory_file.h"
#include "radio/memory_transfers.h"
#include "screen/program_form.h"

namespace paragon {

struct Ui;

// When the record form of an edit is drawn: before its number is asked, or once it is known.
enum class EditFormMoment { BeforeNumber, AfterNumber };

struct ProgramSteps {
  ProgramSteps() = default;
  ProgramSteps(const ProgramSteps&) = delete;
  ProgramSteps& operator=(const ProgramSteps&) = delete;
  virtual ~ProgramSteps() = default;

  // The screen. A question answered is blanked at `row` and `column`.
  virtual void blankAnswered(Ui& ui, int row, int column, const std::string& blanks) const = 0;
  // The prompt line handed back after a dialog.
  virtual void restPromptLine(Ui& ui) const = 0;

  // The settings' entry screen.
  virtual bool refusesCallSign(const std::string& callSign) const = 0;
  // Before its closing question, and before the screen is cleared on eXit.
  virtual void beforeSettingsQuestion(Ui& ui) const = 0;
  virtual void beforeSettingsWritten(Ui& ui) const = 0;

  // Memory files. The file name a typed name stands for, blank-padded to 12 characters.
  virtual std::string fileNameTyped(const std::string& typed) const = 0;
  // Why a save's typed name is to be typed again, or nothing.
  virtual std::optional<std::string> saveNameRefusal(const std::string& typed) const = 0;
  virtual void afterTablesBuilt(Ui& ui) const = 0;
  // The file is full: after "NAME.PMF FULL!  Press ESC".
  virtual void afterFileFull(Ui& ui) const = 0;
  virtual void beforeEmptyFileMessage(Ui& ui) const = 0;
  virtual EditFormMoment editFormDrawn() const = 0;
  // The record form's heading (the file, the mode word, the record number's place) and its
  // frequency field's label, above and beside the fields every program draws alike.
  virtual void drawRecordFormHeading(Ui& ui, const std::string& fileName,
                                     const std::string& modeWord) const = 0;
  // A record's channel changed to one another record holds: says so at `question`, with the
  // channel shown in the form by `showChannel`, and waits for the space bar.
  virtual void channelInUse(Ui& ui, Place question, const std::string& channel, int recordNumber,
                            const std::function<void()>& showChannel) const = 0;
  virtual bool confirmsChannelChange(bool verifyOn) const = 0;
  virtual void beforeLeavingEdit(Ui& ui) const = 0;
  virtual void afterLeavingEdit(Ui& ui) const = 0;
  virtual bool asksPrintOrder(bool verifyOn) const = 0;

  // The memory transfers.
  virtual bool asksOverwrite(bool verifyOn) const = 0;
  // A load of a file without records: true when it is refused (and said so) before the question.
  virtual bool refusesEmptyLoad(Ui& ui, const MemoryStore& s) const = 0;
  // The load has brought the radio's display to the tag.
  virtual void afterTagDisplaySelected(Ui& ui) const = 0;
  // The prompt line while record `number` is typed into `channel`.
  virtual void showLoading(Ui& ui, int number, int channel) const = 0;
  // An erase asked for before the radio is connected: true when it is refused (and said so).
  virtual bool refusesEraseWithoutRadio(Ui& ui, float fastDelay, bool radioConnected) const = 0;
  virtual SaveOptions saveOptions() const = 0;
  virtual EraseOptions eraseOptions() const = 0;
};

}  // namespace paragon
