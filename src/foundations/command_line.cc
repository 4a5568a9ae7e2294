/*
 * Answers --help and --version when either is the sole argument, and otherwise checks the
 * arguments in turn against the program's own options. An empty result lets the program run; a
 * number is the status to exit with.
 */
#include "foundations/command_line.h"

#include <cstdio>
#include <string>

#ifndef PARAGON_VERSION
#define PARAGON_VERSION "unknown"
#endif

namespace paragon {

std::optional<int> handleCommandLine(int argc, char** argv, std::string_view program,
                                     std::string_view help,
                                     std::initializer_list<ProgramOption> options) {
  if (argc <= 1) return std::nullopt;
  const std::string first = argv[1];
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::fwrite(help.data(), 1, help.size(), stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::printf("%.*s %s\n", static_cast<int>(program.size()), program.data(), PARAGON_VERSION);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    bool known = false;
    for (const ProgramOption& o : options) {
      // The match is exact and whole: "--setup=1" does not match "--setup".
      if (arg != o.name) continue;
      known = true;
      // A null `given` accepts the option without recording it. Flags set here stay set even if a
      // later argument is refused with status 2.
      if (o.given) *o.given = true;
    }
    if (known) continue;
    std::string takes = options.size() == 0 ? "none" : "only ";
    for (const ProgramOption& o : options) {
      if (&o != options.begin()) takes += " or ";
      takes += o.name;
    }
    std::fprintf(stderr, "%.*s: unknown argument '%s'; it takes %s (try --help)\n",
                 static_cast<int>(program.size()), program.data(), argv[i], takes.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace paragon
