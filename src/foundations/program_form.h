#pragma once
// What the two programs' copies of a shared operation differ in: positions, wording, a step
// more or less. Each program passes its own form (torvek_form.cc, veltran_form.cc); the shared
// code reads it and never asks which program it is.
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

// Where a question or message goes: a row and a column; column 80 centres it on the row.
struct Place {
  int row;
  int column;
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
  bool keepsNameCharacters;
  bool quotedMissingQuestion;
  bool restsOnSelectPrompt;  // else the prompt line is just blanked
  bool loadTablesClearsPromptLine;
  bool framedRecordForm;
  std::string addModeWord;
  // Adding.
  Place fullMessage;
  bool keepsFormAfterFullMessage;
  Place duplicateMessage;
  std::string duplicateText;
  Hint addHint;
  Place saveQuestion;
  // Editing.
  bool emptyFileTone;
  Place emptyFileMessage;
  bool drawsFormBeforeNumberPrompt;
  Place numberPrompt;
  Place numberEntry;  // editField row and column of the 2-digit number
  Place editQuestion;
  Place verifyOffBlank;  // what is blanked when the record is shown without a question
  int verifyOffBlankWidth;
  bool usedMessageNamesChannel;  // else "Used in record #"; the tone comes before the channel
  Hint editHint;
  bool channelQuestionAlways;
  std::string channelQuestionEnd;
  bool editLeavingClearsPromptLine;
  // Listing.
  std::string listHeading;
  Place listHeadingAt;
  int listIndent;
  int listTop;
  int linesPerPage;
  std::string pagePrompt;
  // Printing.
  std::string orderQuestion;
  bool alwaysAsksOrder;
  bool capitalisedHeadings;  // "MHzKHz" rather than "MhzKhz"
};

// How a program decodes the radio's status dump. The console decodes in full: it blanks the tag
// without a channel, marks the scratch pad's, and keeps the date it has drawn; the utility shows
// the tag as it comes, the date every time, and also reads months written "01" to "09".
struct StatusDecoding {
  bool full = true;
  bool monthLeadingZero = false;
};

// The three memory transfers: reading the radio into a file, loading a file into the radio,
// erasing every channel.
struct TransferForm {
  Place nameEntry;               // editField row and column of the 8-character save name
  bool quotedFileQuestion;       // "'NAME' OK  Y/N?" rather than "FILE: 'NAME'  Y/N?"
  bool overwriteAlwaysAsked;     // else asked only while the verify flag is on
  bool progressInFull;           // "Reading memory channel [##]" whole for every channel
  bool pauseBeforeRecord;        // the extra pause of a written channel comes before the record
  bool loadRefusesEmptyFile;     // "File empty. Press spacebar."
  bool loadProgressNamesRecord;  // "Loading record [n], Memory channel [ch]"
  bool clearsPromptAfterDisplaySelection;
  std::string eraseSecondQuestion;
  bool eraseNeedsConnection;  // "PARAGON not connected . . ." when the link is not open
  bool eraseShowsStatusAfter;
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
  StatusDecoding statusDecoding;
  SettingsForm settings;
  MemfileForm memfile;
  TransferForm transfer;
};

}  // namespace paragon
