#pragma once
// Cleaning and checking the text of an edited field.
#include <string>
#include <string_view>

namespace paragon {

inline constexpr std::string_view kDigits = "0123456789";
inline constexpr std::string_view kLettersAndBlank = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

// Reads a decimal number the way the programs read every number from a text: leading blanks
// skipped, reading stops at the first character that cannot continue the number, no digits
// give 0.
double readNumber(std::string_view text);

// Removes every character not in `allowed`; changes `text` and returns it.
std::string& keepOnly(std::string& text, std::string_view allowed);
std::string& padZerosLeft(std::size_t width, std::string& text);
std::string& padZerosRight(std::size_t width, std::string& text);

// True when the text is one or more of the digits 0 to 9 and nothing else.
bool allDigits(std::string_view text);
// A frequency in MHz as exactly six characters: two digits, a point, three digits.
inline constexpr std::size_t kFrequencyTextLength = 6;
std::string normaliseFrequency(std::string_view text);

std::string upperCase(std::string_view text);
std::string trimRight(std::string_view text);
std::string trim(std::string_view text);
// A whole number written in decimal, blank-filled on the left to `width` columns.
std::string rightAligned(long long value, std::size_t width);
// A number 0 to 99 as two digits, with a leading zero: channel numbers, months, days.
std::string twoDigits(int n);
// A time that is left, as the progress row gives it: "1:05".
std::string minutesAndSeconds(double secondsLeft);
// Seconds since midnight as a clock shows them: "09:05:07".
std::string timeOfDay(double secondsSinceMidnight);
// `text` without its leading blanks.
std::string trimLeft(std::string_view text);
// `text` padded with blanks (or cut) to `width` characters.
std::string padRight(std::string_view text, std::size_t width);

}  // namespace paragon
