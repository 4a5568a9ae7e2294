#pragma once
// TORVEK's form of the shared operations: its prompt line on row 15, its dialogs' places and
// wording.
#include "foundations/program_form.h"

namespace paragon {

const ProgramForm& torvekForm();

}  // namespace paragon
