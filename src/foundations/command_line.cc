#include "foundations/command_line.h"

#include <cstdio>
#include <string>

#ifndef PARAGON_VERSION
#define PARAGON_VERSION "unknown"
#endif

namespace paragon {

std::optional<int> handleCommandLine(int argc, char** argv, std::string_view program,
                                     std::string_view help, std::string_view option,
                                     bool* optionGiven) {
  if (argc <= 1) return std::nullopt;
  const std::string first = argv[1];
  if (argc == 2 && !option.empty() && first == option) {
    if (optionGiven) *optionGiven = true;
    return std::nullopt;
  }
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::fwrite(help.data(), 1, help.size(), stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::printf("%.*s %s\n", static_cast<int>(program.size()), program.data(), PARAGON_VERSION);
    return 0;
  }
  const std::string takes = option.empty() ? "none" : "only " + std::string(option);
  std::fprintf(stderr, "%.*s: unknown argument '%s'; it takes %s (try --help)\n",
               static_cast<int>(program.size()), program.data(), first.c_str(), takes.c_str());
  return 2;
}

}  // namespace paragon
