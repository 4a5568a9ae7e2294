#pragma once
// The few arguments every program of the suite answers: --help and --version. The programs
// themselves take none or one option of their own; anything else is refused with a short text
// and exit status 2.
#include <optional>
#include <string_view>

namespace paragon {

// Handles the arguments; returns the exit status when the program is to end at once, nothing
// when it is to run. A program that takes one option of its own (`option`, "--setup") learns
// through `optionGiven` whether it was given.
std::optional<int> handleCommandLine(int argc, char** argv, std::string_view program,
                                     std::string_view help, std::string_view option = {},
                                     bool* optionGiven = nullptr);

}  // namespace paragon
