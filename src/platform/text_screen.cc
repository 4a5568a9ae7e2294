/*
 * Keeps the screen's cells and cursor in memory; text either wraps from row to row or is printed
 * as lines that scroll a region. Cells are compared before they are stored, so putting back the
 * same content does not by itself raise revision_.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <stdexcept>

#include "platform/cp437.h"

namespace paragon {

TextScreen::TextScreen() { clear(); }

void TextScreen::moveCursor(int row, int column) {
  // Column 81 is allowed: it is where the cursor rests after column 80 is filled.
  if (row < 1 || row > kRows || column < 1 || column > kColumns + 1)
    throw std::out_of_range("cursor position off the screen");
  cursorRow_ = row;
  cursorColumn_ = column;
  ++revision_;
}

void TextScreen::put(int row, int column, std::uint8_t ch) {
  Cell& c = cells_[index(row, column)];
  const Cell next{ch, attr_};
  if (c != next) {
    c = next;
    ++revision_;
  }
}

void TextScreen::restoreCell(int row, int column, const Cell& cell) {
  Cell& c = cells_[index(row, column)];
  if (c != cell) {
    c = cell;
    ++revision_;
  }
}

void TextScreen::write(std::string_view text) {
  for (unsigned char ch : text) {
    // The wrap waits for the next byte: "abc" from column 79 fills 79 and 80, then column 1 below.
    if (cursorColumn_ > kColumns) {
      if (cursorRow_ >= kRows) return;
      ++cursorRow_;
      cursorColumn_ = 1;
    }
    put(cursorRow_, cursorColumn_, ch);
    ++cursorColumn_;
  }
  ++revision_;
}

void TextScreen::clear() {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) put(r, c, ' ');
  // The whole screen is blanked, but home is the region's top row.
  cursorRow_ = regionTop_;
  cursorColumn_ = 1;
  ++revision_;
}

void TextScreen::setTextRegion(int top, int bottom) {
  if (top < 1 || bottom > kRows || top > bottom) throw std::out_of_range("bad text region");
  regionTop_ = top;
  regionBottom_ = bottom;
  cursorRow_ = top;
  cursorColumn_ = 1;
}

void TextScreen::scrollRegion() {
  // Copied from the top down, so each row is read before it is overwritten.
  for (int r = regionTop_; r < regionBottom_; ++r)
    for (int c = 1; c <= kColumns; ++c) cells_[index(r, c)] = cells_[index(r + 1, c)];
  for (int c = 1; c <= kColumns; ++c) cells_[index(regionBottom_, c)] = Cell{' ', attr_};
  ++revision_;
}

void TextScreen::printLine(std::string_view text) {
  // Cut to the rest of the row so that write cannot wrap: column 78 leaves 3 bytes, column 81
  // none.
  write(text.substr(0, std::min<std::size_t>(text.size(), kColumns - cursorColumn_ + 1)));
  if (cursorRow_ >= regionBottom_) {
    scrollRegion();
    cursorRow_ = regionBottom_;
  } else {
    ++cursorRow_;
  }
  cursorColumn_ = 1;
}

std::string TextScreen::text(int row, int column, int length) const {
  std::string out;
  // Stops at column 80, so the result may be shorter than `length`.
  for (int c = column; c < column + length && c <= kColumns; ++c)
    out.push_back(static_cast<char>(cell(row, c).ch));
  return out;
}

std::string TextScreen::rowText(int row) const { return cp437ToUtf8(text(row, 1, kColumns)); }

std::string TextScreen::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += rowText(r) + "\n";
  return out;
}

}  // namespace paragon
