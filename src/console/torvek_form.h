#pragma once
// TORVEK's form of the shared operations: its prompt line on row 15, its dialogs' places and
// wording.
#include "screen/program_form.h"

namespace paragon {

// Where the console asks its questions and shows its messages: the prompt line.
inline constexpr Place kPrompt{15, 11};

const ProgramForm& torvekForm();

}  // namespace paragon
