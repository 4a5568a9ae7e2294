#include "utility/veltran_form.h"

namespace paragon {

const ProgramForm& veltranForm() {
  static const ProgramForm form{
      .name = "VELTRAN",
      .promptRow = 12,
      .promptColumn = 20,
      .promptEndColumn = 59,
      .messageTop = 13,
      .messageAreaHasRow25 = true,
      .errorTone = {50, 1.0},
      .askKeyBlankKeepsCursor = true,
      .waitCursorColumn = 26,
      .recordNumberRow = 15,
      .recordNumberColumn = 58,
      .firstFieldRow = 16,
      .resetFormBlanksPromptLine = false,
      .resetFormBlanksRow25 = true,
      .statusDecoding = {.full = false, .monthLeadingZero = true},
      .settings =
          {
              .voiceLabel = "      Slow Delay: 8.1        ",
              .verifyLabel = "    Query Yes/No: Y          ",
              .refusesOnlyEmpty = true,
              .refusedMark = "\xfb ERROR   ",
              .confirmPrompt = "All Data Correct  Y/N or eXit ?",
              .normalColoursBeforeQuestion = true,
              .hidesCursorBeforeWriting = true,
          },
      .memfile =
          {
              .nameEntry = {12, 34},
              .keepsNameCharacters = true,
              .quotedMissingQuestion = true,
              .restsOnSelectPrompt = false,
              .loadTablesClearsPromptLine = true,
              .framedRecordForm = true,
              .addModeWord = "Add ",
              .fullMessage = {12, 20},
              .keepsFormAfterFullMessage = true,
              .duplicateMessage = {25, 80},
              .duplicateText = "DUPLICATE, Press spacebar",
              .addHint = {{25, 80}, "F10=  Confirm   ESC= Exit", ""},
              .saveQuestion = {25, 80},
              .emptyFileTone = false,
              .emptyFileMessage = {12, 20},
              .drawsFormBeforeNumberPrompt = true,
              .numberPrompt = {25, 80},
              .numberEntry = {25, 57},
              .editQuestion = {25, 80},
              .verifyOffBlank = {25, 1},
              .verifyOffBlankWidth = 80,
              .usedMessageNamesChannel = false,
              .editHint = {{25, 80}, "F10= Confirm   ESC= Exit", std::string(24, ' '), 7, 0},
              .channelQuestionAlways = true,
              .channelQuestionEnd = " Y/N ?",
              .editLeavingClearsPromptLine = true,
              .listHeading = "No   Ch   MHzKHz   Xtl   Mode   AlphaTag",
              .listHeadingAt = {12, 21},
              .listIndent = 20,
              .listTop = 13,
              .linesPerPage = 11,
              .pagePrompt = "<ENTER> continues",
              .orderQuestion = "PRN by R)ecord, C)hannel or F)requency ?",
              .alwaysAsksOrder = false,
              .capitalisedHeadings = false,
          },
      .transfer =
          {
              .nameEntry = {12, 35},
              .quotedFileQuestion = true,
              .overwriteAlwaysAsked = false,
              .progressInFull = true,
              .pauseBeforeRecord = false,
              .loadRefusesEmptyFile = true,
              .loadProgressNamesRecord = true,
              .clearsPromptAfterDisplaySelection = true,
              .eraseSecondQuestion = "Once more . . . ERASE Y/N?",
              .eraseNeedsConnection = true,
              .eraseShowsStatusAfter = true,
          },
  };
  return form;
}

}  // namespace paragon
