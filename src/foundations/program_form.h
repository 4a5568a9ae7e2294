#pragma once
// What the two programs' copies of a shared operation differ in: positions, wording, a step
// more or less. Each program passes its own form; the shared code reads it and never asks
// which program it is.
#include <string>

#include "platform/interfaces.h"

namespace paragon {

struct SettingsForm {
  std::string voiceLabel;     // row 13 of the entry box
  std::string verifyLabel;    // row 14
  bool refusesOnlyEmpty;      // refuse a call sign only when nothing is left of it
  std::string refusedMark;    // 10 characters shown for a refused call sign
  std::string confirmPrompt;  // the question under the entry box
  bool normalColoursBeforeQuestion;
  bool hidesCursorBeforeWriting;
};

struct ProgramForm {
  std::string name;
  // The prompt line and the area the dialogs keep to.
  int promptRow;
  int promptColumn;
  int promptEndColumn;  // where clearToPromptEnd stops
  int messageTop;       // first row of the message area (which ends at row 23)
  bool messageAreaHasRow25;
  Tone errorTone;
  bool askKeyBlankKeepsCursor;  // blanking an answered prompt keeps the cursor's visibility
  int waitCursorColumn;         // between the brackets of "Wait [ ]"
  // The record form: where the record number goes and which row holds the first field.
  int recordNumberRow;
  int recordNumberColumn;
  int firstFieldRow;
  bool resetFormBlanksPromptLine;
  bool resetFormBlanksRow25;
  // The status dump: the console decodes every field and draws the date once; the utility
  // decodes a reduced set, the date every time, and also reads months written "01" to "09".
  bool fullStatusDecoding;
  bool monthNamesTakeLeadingZero;
  SettingsForm settings;
};

const ProgramForm& torvekForm();
const ProgramForm& veltranForm();

}  // namespace paragon
