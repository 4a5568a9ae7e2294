#include "foundations/text_rows.h"

namespace paragon {
namespace {

constexpr std::size_t kRowWidth = 80;

// The length of the next row's text, and the blanks after it that no row begins with.
std::size_t nextRow(std::string_view text) {
  if (text.size() <= kRowWidth) return text.size();
  const std::size_t cut = text.rfind(' ', kRowWidth);
  return cut == std::string_view::npos || cut == 0 ? kRowWidth : cut;
}

void dropRow(std::string_view& text, std::size_t cut) {
  text.remove_prefix(cut);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
}

}  // namespace

std::vector<std::string> textRows(std::string_view text, int rows) {
  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < rows && !text.empty()) {
    const std::size_t cut = nextRow(text);
    lines.emplace_back(text.substr(0, cut));
    dropRow(text, cut);
  }
  return lines;
}

bool fitsRows(std::string_view text, int rows) {
  for (int row = 0; row < rows && !text.empty(); ++row) dropRow(text, nextRow(text));
  return text.empty();
}

}  // namespace paragon
