/*
 * Holds the layout and wording of the two programs as constant tables. Each is built on the first
 * call and lives until the process ends, so a Ui can keep a plain reference to it, and later calls
 * return the same object. Designated initialisers must follow the order in which the struct
 * declares its members.
 */
#include "foundations/program_form.h"

namespace paragon {

// Messages start two rows below the prompt line here, but one row below it in the other form. In
// both, the first field sits one row under the record number, so the two rows move together.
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
      .fullStatusDecoding = true,
      .monthNamesTakeLeadingZero = false,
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
  };
  return form;
}

// The blank after \xfb in `refusedMark` also ends the hex escape, which would otherwise swallow
// the E of ERROR. Both forms pad the mark to ten characters.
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
      .fullStatusDecoding = false,
      .monthNamesTakeLeadingZero = true,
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
  };
  return form;
}

}  // namespace paragon
