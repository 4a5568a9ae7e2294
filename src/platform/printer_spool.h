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

enum class PrinterCodes { Utf8Text, Cp437 };
// The codes a setting's printer gets: PARAGON_PRINTER_CODES, else cp437 for a character
// device, else UTF-8 text.
PrinterCodes printerCodes(const std::string& setting);

// The bytes of a printout as UTF-8 text: code page 437 to its Unicode characters, the printer
// codes (condensed print on and off) and carriage returns left out, form feeds kept.
std::string printoutAsText(std::string_view cp437Bytes);
// How long a print command has to take a whole job before it counts as a printer that failed.
inline constexpr double kPrintJobSeconds = 30.0;

// Opens the printer of a setting, with the codes it gets; every failure is the device fault
// (25).
std::unique_ptr<Printer> openPrinter(const std::string& setting,
                                     double takeSeconds = kPrintJobSeconds);

}  // namespace paragon
