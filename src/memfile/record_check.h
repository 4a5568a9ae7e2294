#pragma once
// What a record read from a file must be before it becomes keys to the radio, a CSV field or
// text on the terminal.
#include <optional>
#include <string>
#include <string_view>

#include "memfile/memory_record.h"

namespace paragon {

// Why the record cannot be typed into the radio, or nothing when it can: the channel is two
// digits 00 to 61, the frequency two MHz digits and four kHz digits making 0.1 to 29.999 MHz.
// Mode and filter are not asked for: one the radio does not know selects the fallback keys.
std::optional<std::string> recordProblem(const MemoryRecord& r);

// Bytes from a file as the terminal may show them: printable characters as they are, every
// other byte as \xNN (\x1b, \x00), so that nothing from a file can steer the terminal or cut a
// message short.
std::string shownText(std::string_view bytes);

// The same for text that may hold UTF-8 (a CSV's names, a file's name): only the control bytes
// are escaped.
std::string shownControls(std::string_view text);

}  // namespace paragon
