/*
 * Supplies what the shared dialogs need to know about this console: TorvekSteps answers the
 * questions they put at fixed moments, and torvekForm() joins those steps with rows, columns and
 * wordings in one ProgramForm. The dialogs reach both through ui.form, reading places from
 * ui.form.memfile and calling ui.form.steps. The steps keep no state, so one static object is
 * enough. Many questions and messages share the one prompt line at kPrompt, so they take turns
 * there, and the widths used to blank it have to agree with its end column.
 */
#include "console/torvek_form.h"

#include "dialogs/open_file_dialog.h"
#include "foundations/field_text.h"
#include "memfile/memory_file.h"
#include "screen/screen_ops.h"
#include "screen/ui.h"
#include "settings/user_settings.h"

namespace paragon {

namespace {

// The console's own steps in the shared dialogs.
struct TorvekSteps final : ProgramSteps {
  void blankAnswered(Ui& ui, int row, int column, const std::string& blanks) const override {
    printAt(ui, row, column, blanks);
  }
  void restPromptLine(Ui& ui) const override { showSelectPrompt(ui); }

  // The whole field is compared, so an empty string or a shorter run of blanks is not refused: the
  // test relies on a field padded to kCallSignWidth.
  bool refusesCallSign(const std::string& callSign) const override {
    return callSign == std::string(kCallSignWidth, ' ');
  }
  void beforeSettingsQuestion(Ui&) const override {}
  void beforeSettingsWritten(Ui&) const override {}

  // Every character but letters, digits and the blank is dropped.
  std::string fileNameTyped(const std::string& typed) const override {
    // A dot is dropped too: "radio.pmf" becomes RADIOPMF before memoryFileName makes the file name
    // of it. Blanks at the end go, a blank inside the name stays.
    std::string name = upperCase(trimRight(typed));
    keepOnly(name, std::string(kLettersAndBlank) + std::string(kDigits));
    return memoryFileName(name);
  }
  // {} is an empty optional, so no name is refused; an empty string here would count as a value.
  std::optional<std::string> saveNameRefusal(const std::string&) const override { return {}; }
  void afterTablesBuilt(Ui&) const override {}
  // When the file is full the add dialog returns without blanking the message area itself, so its
  // form is taken down here.
  void afterFileFull(Ui& ui) const override { clearMessageArea(ui); }
  void beforeEmptyFileMessage(Ui& ui) const override { errorTone(ui); }
  // With AfterNumber the edit dialog reads the record first and then draws the form; BeforeNumber
  // would draw it ahead of each number prompt.
  EditFormMoment editFormDrawn() const override { return EditFormMoment::AfterNumber; }
  // On the first row of the message area, and the frequency's label in the form.
  void drawRecordFormHeading(Ui& ui, const std::string& fileName,
                             const std::string& modeWord) const override {
    // "RECORD NUMBER [" is 15 characters from column 52, so the two blanks in the brackets start
    // at column 67. That is recordNumberColumn in the form below; move one and the other has to
    // follow.
    constexpr Place kFileName{17, 11}, kModeWord{17, 36}, kRecordNumber{17, 52};
    // The underscores begin 19 characters into the label, at column 42, where the record dialogs
    // show a field's value. Row 19 is firstFieldRow plus the frequency's offset of 1.
    constexpr Place kFrequencyLabel{19, 23};
    printAt(ui, kFileName, "FILE: " + fileName);
    printAt(ui, kModeWord, "MODE: " + modeWord);
    printAt(ui, kRecordNumber, "RECORD NUMBER [  ]");
    printAt(ui, kFrequencyLabel, "Frequency Mhz/Kz : ______");
  }
  // showChannel puts the refused channel on the form before the key is awaited, so the operator
  // sees which one is meant; the edit dialog restores the record's own channel after this returns.
  void channelInUse(Ui& ui, Place question, const std::string& channel, int recordNumber,
                    const std::function<void()>& showChannel) const override {
    errorTone(ui);
    showChannel();
    askKeyAt(ui, question, false,
             channel + " used in record #" + std::to_string(recordNumber) + " Press spacebar", " ");
  }
  bool confirmsChannelChange(bool verifyOn) const override { return verifyOn; }
  void beforeLeavingEdit(Ui&) const override {}
  void afterLeavingEdit(Ui&) const override {}
  bool asksPrintOrder(bool) const override { return true; }

  bool asksOverwrite(bool) const override { return true; }
  bool refusesEmptyLoad(Ui&, const MemoryStore&) const override { return false; }
  void afterTagDisplaySelected(Ui&) const override {}
  void showLoading(Ui& ui, int, int channel) const override {
    printNumberAt(ui, kPrompt.row, kPrompt.column, "Loading memory channel [##]",
                  twoDigits(channel));
  }
  bool refusesEraseWithoutRadio(Ui&, float, bool) const override { return false; }
  // The extra pause of a channel in use comes before its record is written.
  SaveOptions saveOptions() const override { return {.pauseBeforeRecord = true}; }
  EraseOptions eraseOptions() const override { return {.statusAfter = false}; }
};

}  // namespace

const ProgramForm& torvekForm() {
  static const TorvekSteps steps;
  // The prompt line runs from column 11 to 51, which is 41 columns, hence the 41 in each of its
  // blanking widths. The entry columns are those of the prompts' colons: "Enter Filename :" fills
  // columns 11 to 26, and nameEntry is at 26.
  static const ProgramForm form{
      .name = "TORVEK",
      .promptRow = kPrompt.row,
      .promptColumn = kPrompt.column,
      .promptEndColumn = 51,
      .messageTop = 17,
      .messageRowBelow = std::nullopt,
      .errorTone = {100, 0.75},
      .waitCursorColumn = 17,
      .recordNumberRow = 17,
      .recordNumberColumn = 67,
      .firstFieldRow = 18,
      .resetBlanksBefore = Blanks{kPrompt, 41},
      .resetBlanksAfter = std::nullopt,
      .statusDecoding = {.full = true, .monthLeadingZero = false},
      .settings =
          {
              .voiceLabel = "     Voice Delay: 8.1        ",
              .verifyLabel = "   Verify Yes/No: Y          ",
              .refusedMark = " ??       ",
              .confirmPrompt = "All data correct Y/N or eXit ?",
          },
      .memfile =
          {
              .nameEntry = {15, 26},
              .missingQuestionBefore = "File ",
              .missingQuestionAfter = " missing. Create Y/N? ",
              .addModeWord = "Add",
              .fullMessage = kPrompt,
              .duplicateMessage = kPrompt,
              .duplicateText = "DUPLICATE: Press spacebar",
              .addHint = {kPrompt, "       F10= Confirm   ESC= Exit", std::string(41, ' ')},
              .saveQuestion = kPrompt,
              .emptyFileMessage = kPrompt,
              .numberPrompt = kPrompt,
              .numberEntry = {15, 46},
              .editQuestion = kPrompt,
              .verifyOffBlank = kPrompt,
              .verifyOffBlankWidth = 41,
              .editHint = {kPrompt, "       F10= Confirm   ESC= Exit", std::string(41, ' ')},
              .channelQuestionEnd = " Y/N?",
              .listHeading = "Rec#  Ch   MHzKHz   Xtl   Mode   AlphaTag",
              .listHeadingAt = kPrompt,
              .listIndent = 11,
              .listTop = 17,
              .linesPerPage = 7,
              .pagePrompt = "Press <ENTER> to continue",
              .orderQuestion = "List by C)hannel F)requency or R)ecords ?",
              .frequencyHeading = "MHzKHz",
          },
      .transfer =
          {
              .nameEntry = {15, 26},
              .fileQuestionBefore = "FILE: '",
              .fileQuestionAfter = "'  Y/N?",
              .saveProgressLead = "Reading memory channel ",
              .saveProgressChannel = "[##]",
              .eraseSecondQuestion = "<<<  ERASE Y/N  >>>?",
          },
      .steps = steps,
  };
  return form;
}

}  // namespace paragon
