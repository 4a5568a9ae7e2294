#pragma once
// The 80 x 25 text screen as the programs see it: a code-page-437 byte and a DOS attribute per
// cell, the cursor, the current colours and the text region for line printing. Every drawing
// operation writes here; the terminal backend only mirrors it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace paragon {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// A DOS attribute: foreground 0-15 in the low nibble, background 0-7 in bits 4-6, blink bit 7.
struct Attribute {
  std::uint8_t value = 0x07;

  static constexpr Attribute make(int foreground, int background) {
    // A foreground of 16 to 31 is the colour 16 lower with blink, as the text screen counts it.
    const int fg = foreground & 15;
    const int blink = (foreground & 16) ? 0x80 : 0;
    return Attribute{static_cast<std::uint8_t>(fg | ((background & 7) << 4) | blink)};
  }
  constexpr int foreground() const { return value & 15; }
  constexpr int background() const { return (value >> 4) & 7; }
  constexpr bool blink() const { return (value & 0x80) != 0; }
  friend constexpr bool operator==(Attribute, Attribute) = default;
};

struct Cell {
  std::uint8_t ch = ' ';
  Attribute attr{};
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape { Underline, Block };

class TextScreen {
 public:
  TextScreen();

  // Rows and columns count from 1.
  void setColours(int foreground, int background) {
    attr_ = Attribute::make(foreground, background);
  }
  Attribute colours() const { return attr_; }

  void moveCursor(int row, int column);
  void showCursor(bool visible) { cursorVisible_ = visible; }
  void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }
  CursorShape cursorShape() const { return cursorShape_; }

  // Writes code-page-437 bytes at the cursor in the current colours, without ending the line.
  // Text that runs past column 80 continues on the next row; past row 25 it is dropped.
  void write(std::string_view text);

  // Clears the whole screen to blanks in the current colours and homes the cursor.
  void clear();

  // The text region for line printing: printLine writes at the cursor and moves to column 1 of
  // the next row; a line that ends on the region's last row scrolls the region up by one.
  void setTextRegion(int top, int bottom);
  void resetTextRegion() { setTextRegion(1, kRows); }
  void printLine(std::string_view text);

  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  // Puts a cell back as it was read; the cursor stays where it is.
  void restoreCell(int row, int column, const Cell& cell);
  // The code-page-437 bytes of columns [column, column + length) of a row.
  std::string text(int row, int column, int length) const;
  // A row as 80 characters of UTF-8 text.
  std::string rowText(int row) const;
  // The whole screen as 25 lines of UTF-8 text, each ended by a line feed.
  std::string dump() const;

  // Counts every change of a cell or the cursor, so a backend can tell when nothing changed.
  std::uint64_t revision() const { return revision_; }

 private:
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void put(int row, int column, std::uint8_t ch);
  void scrollRegion();

  std::array<Cell, kRows * kColumns> cells_{};
  Attribute attr_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::Underline;
  int regionTop_ = 1;
  int regionBottom_ = kRows;
  std::uint64_t revision_ = 0;
};

}  // namespace paragon
