#pragma once
// The one line editor of every typed entry: edits a fixed-width field in place and tells the
// caller which key ended the edit.
#include <string>

#include "screen/ui.h"

namespace paragon {

enum class ExitCode : int {
  Up = 5,      // Up, Ctrl-E: previous field
  Tab = 9,     // next field
  Enter = 13,  // next field; accept in one-field dialogs
  Down = 24,   // Down, Ctrl-X: next field
  Esc = 27,    // abandon
  F10 = 68,    // confirm the record form
  PgUp = 73,   // first field
  PgDn = 81,   // last field
};

// What the first character typed does to the text the field starts with: it is typed over
// (the record form's fields), or the text is a default that stays until the operator types and
// then gives way whole.
enum class FirstKey { TypesOver, Replaces };

// Edits `text` (exactly maxLength characters) on row `row`, columns column + 1 to
// column + maxLength.
ExitCode editField(Ui& ui, std::string& text, int maxLength, int row, int column,
                   FirstKey first = FirstKey::TypesOver);

}  // namespace paragon
