#pragma once
// The program's environment. The programs read their settings from it (PARAGON_PORT, TERM, ...)
// on their main thread, and no code of the suite ever changes it.
namespace paragon {

// The value of `name`, or nullptr when it is not set.
const char* environmentValue(const char* name);

// Takes the locale of the environment (LANG, LC_ALL), at the start of main, before any other
// thread runs.
void useEnvironmentLocale();

}  // namespace paragon
