#include "console/torvek_form.h"

namespace paragon {

const ProgramForm& torvekForm() {
  static const ProgramForm form{
      .name = "TORVEK",
      .promptRow = kPrompt.row,
      .promptColumn = kPrompt.column,
      .promptEndColumn = 51,
      .messageTop = 17,
      .messageAreaHasRow25 = false,
      .errorTone = {100, 0.75},
      .askKeyBlankKeepsCursor = false,
      .waitCursorColumn = 17,
      .recordNumberRow = 17,
      .recordNumberColumn = 67,
      .firstFieldRow = 18,
      .resetFormBlanksPromptLine = true,
      .resetFormBlanksRow25 = false,
      .statusDecoding = {.full = true, .monthLeadingZero = false},
      .settings =
          {
              .voiceLabel = "     Voice Delay: 8.1        ",
              .verifyLabel = "   Verify Yes/No: Y          ",
              .refusesOnlyEmpty = false,
              .refusedMark = " ??       ",
              .confirmPrompt = "All data correct Y/N or eXit ?",
              .normalColoursBeforeQuestion = false,
              .hidesCursorBeforeWriting = false,
          },
      .memfile =
          {
              .nameEntry = {15, 26},
              .keepsNameCharacters = false,
              .quotedMissingQuestion = false,
              .restsOnSelectPrompt = true,
              .loadTablesClearsPromptLine = false,
              .framedRecordForm = false,
              .addModeWord = "Add",
              .fullMessage = kPrompt,
              .keepsFormAfterFullMessage = false,
              .duplicateMessage = kPrompt,
              .duplicateText = "DUPLICATE: Press spacebar",
              .addHint = {kPrompt, "       F10= Confirm   ESC= Exit", std::string(41, ' ')},
              .saveQuestion = kPrompt,
              .emptyFileTone = true,
              .emptyFileMessage = kPrompt,
              .drawsFormBeforeNumberPrompt = false,
              .numberPrompt = kPrompt,
              .numberEntry = {15, 46},
              .editQuestion = kPrompt,
              .verifyOffBlank = kPrompt,
              .verifyOffBlankWidth = 41,
              .usedMessageNamesChannel = true,
              .editHint = {kPrompt, "       F10= Confirm   ESC= Exit", std::string(41, ' ')},
              .channelQuestionAlways = false,
              .channelQuestionEnd = " Y/N?",
              .editLeavingClearsPromptLine = false,
              .listHeading = "Rec#  Ch   MHzKHz   Xtl   Mode   AlphaTag",
              .listHeadingAt = kPrompt,
              .listIndent = 11,
              .listTop = 17,
              .linesPerPage = 7,
              .pagePrompt = "Press <ENTER> to continue",
              .orderQuestion = "List by C)hannel F)requency or R)ecords ?",
              .alwaysAsksOrder = true,
              .capitalisedHeadings = true,
          },
      .transfer =
          {
              .nameEntry = {15, 26},
              .quotedFileQuestion = false,
              .overwriteAlwaysAsked = true,
              .progressInFull = false,
              .pauseBeforeRecord = true,
              .loadRefusesEmptyFile = false,
              .loadProgressNamesRecord = false,
              .clearsPromptAfterDisplaySelection = false,
              .eraseSecondQuestion = "<<<  ERASE Y/N  >>>?",
              .eraseNeedsConnection = false,
              .eraseShowsStatusAfter = false,
          },
  };
  return form;
}

}  // namespace paragon
