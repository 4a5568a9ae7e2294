/*
 * Parses, filters, pads and formats short texts such as numbers, frequencies and times. The
 * functions share no state and work byte by byte on plain ASCII rules; keepOnly and the two
 * zero-padding functions change the caller's string, the others return a new value.
 * normaliseFrequency builds on readNumber and padZerosRight, and the time texts on twoDigits.
 */
#include "foundations/field_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace paragon {

double readNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Only accepted characters are copied here, so strtod never sees forms it would take by itself,
  // such as hexadecimal or "inf".
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number.push_back(text[i++]);
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      number.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      number.push_back(c);
    } else {
      break;
    }
  }
  // A lone sign or point ends here as 0.
  if (!digits) return 0.0;
  // An exponent continues the number only when digits follow it.
  if (i + 1 < text.size() &&
      (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // The letter is always rewritten as "e", since strtod knows no D exponent: "1.5D3" gives 1500,
    // while "5E+" stays 5.
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent.push_back(text[j++]);
    bool expDigits = false;
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
      expDigits = true;
      exponent.push_back(text[j]);
    }
    if (expDigits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

std::string& keepOnly(std::string& text, std::string_view allowed) {
  std::string kept;
  for (char c : text)
    if (allowed.find(c) != std::string_view::npos) kept.push_back(c);
  text = kept;
  return text;
}

std::string& padZerosLeft(std::size_t width, std::string& text) {
  // The test also keeps the unsigned subtraction from wrapping when the text is already longer.
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string& padZerosRight(std::size_t width, std::string& text) {
  if (text.size() < width) text.append(width - text.size(), '0');
  return text;
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of(kDigits) == std::string_view::npos;
}

std::string normaliseFrequency(std::string_view text) {
  std::string f(text);
  // Zeros typed before the two MHz digits ("014.2", "001.5") are dropped first; kept, they
  // would shift every digit of the record one place.
  auto whole = [&f] { return std::min(f.find('.'), f.size()); };
  while (whole() > 2 && f[0] == '0') f.erase(0, 1);
  const auto point = f.find('.');
  if (point == std::string::npos) {
    // "7" becomes "07." here and "07.000" after the padding; "14" gains only the point.
    if (readNumber(f) < 10) f.insert(0, "0");
    f += ".";
  } else if (point == 0) {
    f = "00" + f.substr(0, 4);
  } else if (point == 1) {
    // Digits past the third decimal are cut, not rounded: "7.12789" gives "07.127".
    f = "0" + f.substr(0, 5);
  }
  return padZerosRight(6, f);
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string trimRight(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string trim(std::string_view text) { return trimRight(trimLeft(text)); }

std::string rightAligned(long long value, std::size_t width) {
  std::string text = std::to_string(value);
  // A value wider than the field is kept whole, which pushes the column out rather than losing
  // digits.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string twoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::string minutesAndSeconds(double secondsLeft) {
  constexpr int kSecondsAMinute = 60;
  // Rounded before the split, so 59.6 gives "1:00" and not "0:60".
  const int seconds = static_cast<int>(std::lround(secondsLeft));
  return std::to_string(seconds / kSecondsAMinute) + ":" + twoDigits(seconds % kSecondsAMinute);
}

std::string timeOfDay(double secondsSinceMidnight) {
  constexpr int kSecondsAMinute = 60;
  constexpr int kMinutesAnHour = 60;
  constexpr int kSecondsAnHour = kMinutesAnHour * kSecondsAMinute;
  // Cut, not rounded: 86399.9 stays "23:59:59" instead of turning into "24:00:00".
  const int now = static_cast<int>(secondsSinceMidnight);
  return twoDigits(now / kSecondsAnHour) + ":" + twoDigits(now / kSecondsAMinute % kMinutesAnHour) +
         ":" + twoDigits(now % kSecondsAMinute);
}

std::string trimLeft(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  // An empty or all-blank text is caught first, because substr throws when it starts at npos.
  return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin));
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace paragon
