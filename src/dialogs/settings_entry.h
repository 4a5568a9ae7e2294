#pragma once
// The user-data entry screen, which writes "PARAGON.USR", and the start of a program with a
// screen, which runs it when the file is missing.
#include <filesystem>
#include <string>

#include "screen/ui.h"
#include "settings/user_settings.h"

namespace paragon {

// Reads "PARAGON.USR" in `dir`, or runs the entry screen when it is missing, when the file
// holds a value beyond the limits (shown with the reason) or when the operator asked for it
// (`setup`, with the file's values in the fields); then trims the call sign and sets the two
// delays from their texts. eXit on the entry screen raises ProgramEnd.
void loadUserSettings(Ui& ui, const std::filesystem::path& dir, UserSettings& settings,
                      bool setup = false);

// The entry screen: asks for the four values and writes the file. With `current` its values
// stand in the fields as the defaults; `reason` is said on a free row until the first key.
void userDataEntry(Ui& ui, const std::filesystem::path& dir, UserSettings& settings,
                   const UserSettings* current = nullptr, const std::string& reason = {});

}  // namespace paragon
