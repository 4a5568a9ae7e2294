#pragma once
// The console's keys: the reader at the "SELECT:?" prompt and what each key sends.
#include <string>

#include "console/console.h"

namespace paragon::console {

// The 35 characters that end the key reader.
const std::string& commandKeys();

// Waits at the prompt for a command key and returns it upper-cased; extended keys (function,
// Alt and cursor keys) are carried out inside and never returned.
char readConsoleKey(Console& c);

// Carries out a plain or control key returned by the reader.
void dispatchKey(Console& c, char key);
// Carries out an extended key by its scan code.
void dispatchExtendedKey(Console& c, std::uint8_t scanCode);

// "SELECT:?" at row 15, column 11, the rest of the prompt line blanked.
void showSelectPrompt(Console& c);

}  // namespace paragon::console
