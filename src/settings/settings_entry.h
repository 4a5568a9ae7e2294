#pragma once
// The user-data entry screen, which writes "PARAGON.USR", and the start of a program with a
// screen, which runs it when the file is missing.
#include <filesystem>

#include "foundations/ui.h"
#include "settings/user_settings.h"

namespace paragon {

// Reads "PARAGON.USR" in `dir`, or runs the entry screen when it is missing; then trims the
// call sign and sets the two delays from their texts. eXit on the entry screen raises
// ProgramEnd.
void loadUserSettings(Ui& ui, const std::filesystem::path& dir, UserSettings& settings);

// The entry screen: asks for the four values and writes the file.
void userDataEntry(Ui& ui, const std::filesystem::path& dir, UserSettings& settings);

}  // namespace paragon
