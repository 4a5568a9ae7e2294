#pragma once
// The few arguments every program of the suite answers: --help and --version. The programs
// themselves take a few options of their own, each a word that is given or not; anything else
// is refused with a short text and exit status 2.
#include <initializer_list>
#include <optional>
#include <string_view>

namespace paragon {

// An option of a program's own ("--setup"), and where it learns whether it was given.
struct ProgramOption {
  std::string_view name;
  bool* given = nullptr;
};

// Handles the arguments; returns the exit status when the program is to end at once, nothing
// when it is to run.
std::optional<int> handleCommandLine(int argc, char** argv, std::string_view program,
                                     std::string_view help,
                                     std::initializer_list<ProgramOption> options = {});

}  // namespace paragon
