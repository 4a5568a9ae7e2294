#include "console/torvek_form.h"

namespace paragon {

const ProgramForm& torvekForm() {
  static const ProgramForm form{
      .name = "TORVEK",
      .promptRow = 15,
      .promptColumn = 11,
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
              .fullMessage = {15, 11},
              .keepsFormAfterFullMessage = false,
              .duplicateMessage = {15, 11},
              .duplicateText = "DUPLICATE: Press spacebar",
              .addHint = {{15, 11}, "       F10= Confirm   ESC= Exit", std::string(41, ' ')},
              .saveQuestion = {15, 11},
              .emptyFileTone = true,
              .emptyFileMessage = {15, 11},
              .drawsFormBeforeNumberPrompt = false,
              .numberPrompt = {15, 11},
              .numberEntry = {15, 46},
              .editQuestion = {15, 11},
              .verifyOffBlank = {15, 11},
              .verifyOffBlankWidth = 41,
              .usedMessageNamesChannel = true,
              .editHint = {{15, 11}, "       F10= Confirm   ESC= Exit", std::string(41, ' ')},
              .channelQuestionAlways = false,
              .channelQuestionEnd = " Y/N?",
              .editLeavingClearsPromptLine = false,
              .listHeading = "Rec#  Ch   MHzKHz   Xtl   Mode   AlphaTag",
              .listHeadingAt = {15, 11},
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
