#pragma once
// What the two programs' copies of a shared operation differ in. Their places, texts and
// numbers are tables, one for each program (torvek_form.cc, veltran_form.cc); the steps one
// takes and the other does not are a `ProgramSteps` of each. The shared code reads the table
// and calls the steps, and never asks which program it is.
#include <optional>
#include <string>

#include "platform/interfaces.h"
#include "radio/status_texts.h"

namespace paragon {

struct ProgramSteps;

struct SettingsForm {
  std::string voiceLabel;     // row 13 of the entry box
  std::string verifyLabel;    // row 14
  std::string refusedMark;    // 10 characters shown for a refused call sign
  std::string confirmPrompt;  // the question under the entry box
};

// Where a question or message goes: a row and a column; column 80 centres it on the row.
struct Place {
  int row;
  int column;
};

// Blanks written over a run of a row.
struct Blanks {
  Place at;
  int width;
};

// A hint shown while a record can be confirmed, and what replaces it when it cannot.
struct Hint {
  Place at;
  std::string text;
  std::string blank;                     // empty: nothing is written
  int foreground = -1, background = -1;  // colours to set first, -1 to keep those in force
};

// The memory-file dialogs: open, record form, add, edit, listing and printing.
struct MemfileForm {
  Place nameEntry;  // editField row and column of the 8-character name
  // "File NAME.PMF missing. Create Y/N? " or "'NAME.PMF' missing. Create Y/N?": before and
  // after the name.
  std::string missingQuestionBefore;
  std::string missingQuestionAfter;
  std::string addModeWord;
  // Adding.
  Place fullMessage;
  Place duplicateMessage;
  std::string duplicateText;
  Hint addHint;
  Place saveQuestion;
  // Editing.
  Place emptyFileMessage;
  Place numberPrompt;
  Place numberEntry;  // editField row and column of the 2-digit number
  Place editQuestion;
  Place verifyOffBlank;  // what is blanked when the record is shown without a question
  int verifyOffBlankWidth;
  Hint editHint;
  std::string channelQuestionEnd;
  // Listing.
  std::string listHeading;
  Place listHeadingAt;
  int listIndent;
  int listTop;
  int linesPerPage;
  std::string pagePrompt;
  // Printing.
  std::string orderQuestion;
  std::string frequencyHeading;  // the frequency column's heading: "MHzKHz" or "MhzKhz"
};

// The three memory transfers: reading the radio into a file, loading a file into the radio,
// erasing every channel.
struct TransferForm {
  Place nameEntry;  // editField row and column of the 8-character save name
  // "FILE: 'NAME.PMF'  Y/N?" or "'NAME.PMF' OK  Y/N?": before and after the name.
  std::string fileQuestionBefore;
  std::string fileQuestionAfter;
  // A save's prompt line: the lead written once ("Reading memory channel ", or nothing), and
  // what each channel writes after it ("[##]", or the whole "Reading memory channel [##]").
  std::string saveProgressLead;
  std::string saveProgressChannel;
  std::string eraseSecondQuestion;
};

struct ProgramForm {
  std::string name;
  // The prompt line and the area the dialogs keep to.
  int promptRow;
  int promptColumn;
  int promptEndColumn;                 // where clearToPromptEnd stops
  int messageTop;                      // first row of the message area (which ends at row 23)
  std::optional<int> messageRowBelow;  // a row below the status line that is message area too
  Tone errorTone;
  int waitCursorColumn;  // between the brackets of "Wait [ ]"
  // The record form: where the record number goes and which row holds the first field, and
  // what its reset blanks before and after its fields.
  int recordNumberRow;
  int recordNumberColumn;
  int firstFieldRow;
  std::optional<Blanks> resetBlanksBefore;
  std::optional<Blanks> resetBlanksAfter;
  StatusDecoding statusDecoding;
  SettingsForm settings;
  MemfileForm memfile;
  TransferForm transfer;
  const ProgramSteps& steps;
};

}  // namespace paragon
