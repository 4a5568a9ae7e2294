#pragma once
// A text in rows of the screen's 80 columns, broken between words: how the programs' notices and
// fault details lay out, and how the closing words are made to fit them whole.
#include <string>
#include <string_view>
#include <vector>

namespace paragon {

// The rows a notice takes at most: the closing words of a transfer are made to fit them.
inline constexpr int kNoticeRows = 4;

// The text in rows of 80 columns at most, broken between words; no more than `rows` of them.
std::vector<std::string> textRows(std::string_view text, int rows);
// Whether the text fits `rows` such rows whole.
bool fitsRows(std::string_view text, int rows = kNoticeRows);

}  // namespace paragon
