#pragma once
// VELTRAN's form of the shared operations: its prompt line on row 12, its dialogs' places and
// wording.
#include "screen/program_form.h"

namespace paragon {

const ProgramForm& veltranForm();

}  // namespace paragon
