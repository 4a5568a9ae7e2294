#pragma once
// Where printed tables go, by PARAGON_PRINTER: a file or device path (appended to), or
// "|command" (the bytes are piped to it). Without it: the system spooler, "|lp -o raw", when
// lp exists.
#include <memory>
#include <string>

#include "platform/interfaces.h"

namespace paragon {

// The printer setting in force ("" when there is none).
std::string printerSetting();
// How long a print command has to take a whole job before it counts as a printer that failed.
inline constexpr double kPrintJobSeconds = 30.0;

// Opens the printer of a setting; every failure is the device fault (25).
std::unique_ptr<Printer> openPrinter(const std::string& setting,
                                     double takeSeconds = kPrintJobSeconds);

}  // namespace paragon
