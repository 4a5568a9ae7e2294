/*
 * Takes a record's problem from its conversion by fromRecord, and escapes file bytes for display;
 * shownControls passes each control byte through shownText for its \xNN form.
 */
#include "memfile/record_check.h"

#include <cstdio>

#include "memfile/memory.h"

namespace paragon {
std::optional<std::string> recordProblem(const MemoryRecord& r) {
  if (auto problem = fromRecord(r).problem) return problem->reason;
  return std::nullopt;
}

std::string shownText(std::string_view bytes) {
  std::string out;
  // Unsigned, so that a byte such as 0xe9 compares above 0x7f and prints as two hex digits.
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

std::string shownControls(std::string_view text) {
  std::string out;
  for (unsigned char c : text)
    out += c < 0x20 || c == 0x7f ? shownText(std::string(1, static_cast<char>(c)))
                                 : std::string(1, static_cast<char>(c));
  return out;
}

}  // namespace paragon
