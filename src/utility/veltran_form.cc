/*
 * Supplies what makes the shared dialogs behave and look like VELTRAN: a table of places and
 * wordings, and a set of step functions for the points where the programs differ. The dialogs
 * reach both through the one ProgramForm that veltranForm returns. The steps hold no state of
 * their own; they act on the Ui they are given or answer a yes-or-no question for the dialog.
 */
#include "utility/veltran_form.h"

#include <algorithm>

#include "foundations/field_text.h"
#include "memfile/memory_file.h"
#include "platform/colours.h"
#include "screen/screen_ops.h"
#include "screen/ui.h"
#include "utility/utility_layout.h"

namespace paragon {

namespace {

using utility::kPrompt;

// The utility's own steps in the shared dialogs.
struct VeltranSteps final : ProgramSteps {
  // The blanks are written where the cursor stays as it was shown.
  void blankAnswered(Ui& ui, int row, int column, const std::string& blanks) const override {
    ui.screen.moveCursor(row, column);
    ui.screen.write(blanks);
  }
  void restPromptLine(Ui& ui) const override { clearPromptLine(ui); }

  // True turns the answer down. Only a string of no length counts as empty; nothing is trimmed
  // here.
  bool refusesCallSign(const std::string& callSign) const override { return callSign.empty(); }
  void beforeSettingsQuestion(Ui& ui) const override { setColours(ui, kPlainText); }
  void beforeSettingsWritten(Ui& ui) const override { ui.screen.showCursor(false); }

  // The name keeps its characters, in capitals.
  std::string fileNameTyped(const std::string& typed) const override {
    // Trailing blanks go before memoryFileName sees the name, so "mine  " reaches it as "MINE";
    // blanks inside the name stay.
    return memoryFileName(trimRight(upperCase(typed)));
  }
  // A name that would leave the folder is a typing slip to be corrected, not an error; where
  // the console drops every character but letters and digits, the utility refuses the "/".
  std::optional<std::string> saveNameRefusal(const std::string& typed) const override {
    // An empty optional lets the name through; "A/B" returns the text that says why it was
    // refused.
    if (typed.find('/') == std::string::npos) return {};
    return "a file name may not hold \"/\": the files are kept in this folder";
  }
  void afterTablesBuilt(Ui& ui) const override { clearPromptLine(ui); }
  // This step and the next are empty because the utility does nothing extra at these points.
  void afterFileFull(Ui&) const override {}
  void beforeEmptyFileMessage(Ui&) const override {}
  EditFormMoment editFormDrawn() const override { return EditFormMoment::BeforeNumber; }
  // Framed: a box round the fields, the file and the mode centred above.
  void drawRecordFormHeading(Ui& ui, const std::string& fileName,
                             const std::string& modeWord) const override {
    constexpr int kHeadingRow = 15;
    constexpr Box kFrame{0, 15, 65, 14, 21};
    constexpr ColourPair kFrameColours{colour::kBrightWhite, colour::kBlack};
    constexpr Place kFrequencyLabel{17, 22};
    // The file name goes on the prompt line itself, so an old prompt is cleared first; otherwise
    // its ends would show beside a shorter centred name.
    clearPromptLine(ui);
    printCentred(ui, kPrompt.row, "FILE: " + fileName);
    // The line is centred, so the length of the mode word decides where the brackets fall, while
    // the form's record number has the fixed place row 15, column 58. "Add " carries a trailing
    // blank to fill four characters; a word of another length can move the brackets away from the
    // number.
    printCentred(ui, kHeadingRow, "Mode: " + modeWord + "                    Record [  ]");
    drawBox(ui, kFrame, kFrameColours, kPlainText);
    printAt(ui, kFrequencyLabel, "Frequency MHz/KHz : ______");
  }
  void channelInUse(Ui& ui, Place question, const std::string&, int recordNumber,
                    const std::function<void()>& showChannel) const override {
    // The channel is shown before the tone and the message, so the operator sees which one is
    // meant while reading it. The key's value is not used, as the message only wants to be
    // acknowledged.
    showChannel();
    errorTone(ui);
    askKeyAt(ui, question, false,
             "Used in record #" + std::to_string(recordNumber) + ", Press spacebar", " ");
  }
  // Ignores its argument, unlike asksPrintOrder and asksOverwrite, which follow the verify
  // setting.
  bool confirmsChannelChange(bool) const override { return true; }
  void beforeLeavingEdit(Ui& ui) const override { clearPromptLine(ui); }
  void afterLeavingEdit(Ui& ui) const override { setColours(ui, kPlainText); }
  bool asksPrintOrder(bool verifyOn) const override { return verifyOn; }

  bool asksOverwrite(bool verifyOn) const override { return verifyOn; }
  bool refusesEmptyLoad(Ui& ui, const MemoryStore&) const override {
    // The store is not looked at here: the answer is true whatever it holds, so this step belongs
    // only where the file is already known to be empty.
    askKeyAt(ui, kPrompt, false, "File empty. Press spacebar.", " ");
    return true;
  }
  void afterTagDisplaySelected(Ui& ui) const override { clearPromptLine(ui); }
  void showLoading(Ui& ui, int number, int channel) const override {
    printAt(ui, kPrompt.row, kPrompt.column,
            "Loading record [" + rightAligned(number, 2) + "], Memory channel [" +
                twoDigits(channel) + "]");
  }
  // The utility talks to the radio only once the operator has connected.
  bool refusesEraseWithoutRadio(Ui& ui, float fastDelay, bool radioConnected) const override {
    // False lets the erase go on; true, after the message and its wait, refuses it.
    if (radioConnected) return false;
    printAt(ui, kPrompt.row, kPrompt.column, "PARAGON not connected . . .");
    // Starts where the message ended, so it must follow the print directly; it removes the rest of
    // a longer prompt.
    clearToPromptEnd(ui);
    // Long enough to be read, whatever the fast delay.
    waitSeconds(ui, std::max(kReadableSeconds, fastDelay));
    return true;
  }
  SaveOptions saveOptions() const override { return {.pauseBeforeRecord = false}; }
  // A status once more after the last channel.
  EraseOptions eraseOptions() const override { return {.statusAfter = true}; }
};

}  // namespace

const ProgramForm& veltranForm() {
  // Both objects are static and the steps come first, since the form is initialised with them and
  // the returned reference must outlive its users.
  static const VeltranSteps steps;
  // Designated initialisers have to follow the order in which ProgramForm declares its members.
  // Some values depend on each other: the list heading is at column 21, just after the indent of
  // 20, and eleven lines from row 13 fill rows 13 to 23, clear of the prompts on row 25. The edit
  // hint's 24 blanks match its text's length. In the refused mark, the blank after \xfb also ends
  // the hex escape, which would otherwise swallow the E.
  static const ProgramForm form{
      .name = "VELTRAN",
      .promptRow = kPrompt.row,
      .promptColumn = kPrompt.column,
      .promptEndColumn = 59,
      .messageTop = 13,
      .messageRowBelow = 25,
      .errorTone = {50, 1.0},
      .waitCursorColumn = 26,
      .recordNumberRow = 15,
      .recordNumberColumn = 58,
      .firstFieldRow = 16,
      .resetBlanksBefore = std::nullopt,
      .resetBlanksAfter = Blanks{{25, 1}, 80},
      .statusDecoding = {.full = false, .monthLeadingZero = true},
      .settings =
          {
              .voiceLabel = "      Slow Delay: 8.1        ",
              .verifyLabel = "    Query Yes/No: Y          ",
              .refusedMark = "\xfb ERROR   ",
              .confirmPrompt = "All Data Correct  Y/N or eXit ?",
          },
      .memfile =
          {
              .nameEntry = {12, 34},
              .missingQuestionBefore = "'",
              .missingQuestionAfter = "' missing. Create Y/N?",
              .addModeWord = "Add ",
              .fullMessage = {12, 20},
              .duplicateMessage = {25, 80},
              .duplicateText = "DUPLICATE, Press spacebar",
              .addHint = {{25, 80}, "F10=  Confirm   ESC= Exit", ""},
              .saveQuestion = {25, 80},
              .emptyFileMessage = {12, 20},
              .numberPrompt = {25, 80},
              .numberEntry = {25, 57},
              .editQuestion = {25, 80},
              .verifyOffBlank = {25, 1},
              .verifyOffBlankWidth = 80,
              .editHint = {{25, 80}, "F10= Confirm   ESC= Exit", std::string(24, ' '), 7, 0},
              .channelQuestionEnd = " Y/N ?",
              .listHeading = "No   Ch   MHzKHz   Xtl   Mode   AlphaTag",
              .listHeadingAt = {12, 21},
              .listIndent = 20,
              .listTop = 13,
              .linesPerPage = 11,
              .pagePrompt = "<ENTER> continues",
              .orderQuestion = "PRN by R)ecord, C)hannel or F)requency ?",
              .frequencyHeading = "MhzKhz",
          },
      .transfer =
          {
              .nameEntry = {12, 35},
              .fileQuestionBefore = "'",
              .fileQuestionAfter = "' OK  Y/N?",
              .saveProgressLead = "",
              .saveProgressChannel = "Reading memory channel [##]",
              .eraseSecondQuestion = "Once more . . . ERASE Y/N?",
          },
      .steps = steps,
  };
  return form;
}

}  // namespace paragon
