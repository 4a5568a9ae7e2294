#include "memfile/record_check.h"

#include <cstdio>

#include "foundations/field_text.h"
#include "memfile/radio_values.h"

namespace paragon {
namespace {

int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

std::optional<std::string> recordProblem(const MemoryRecord& r) {
  if (!allDigits(r.channel) || r.channel.size() != 2 || number(r.channel) > kLastChannel)
    return "channel " + shownText(r.channel) + " is not 00 to " + std::to_string(kLastChannel);
  const std::string frequency = shownText(r.mhz) + "." + shownText(r.khz);
  if (r.mhz.size() != 2 || r.khz.size() != 4 || !allDigits(r.mhz) || !allDigits(r.khz))
    return "frequency " + frequency + " is not a frequency";
  // In hundreds of hertz, the last kHz digit's unit.
  const int hundreds = number(r.mhz) * 10000 + number(r.khz);
  if (hundreds < 1000 || hundreds > 299990)
    return "frequency " + frequency + " MHz is not 0.1 to 29.999 MHz";
  return std::nullopt;
}

std::string shownText(std::string_view bytes) {
  std::string out;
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
