/*
 * Draws, asks and signals on an 80-column text screen through a model that is changed first and
 * shown later. The print helpers build on printAt and count on the cursor it leaves after the
 * text, while keys come through readKey, which also takes a standing notice off. Tones, pauses and
 * the wait in askKey call present first, so the user sees the current model. Notices, TextBeside
 * and RowShown save the cells they cover before writing, then put them back. What differs between
 * programs comes from ui.form and its steps.
 */
#include "screen/screen_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "foundations/field_text.h"
#include "foundations/pause.h"
#include "foundations/text_rows.h"

namespace paragon {
namespace {

// What a text written beside a dialog leaves as the dialog had it: the cursor, its visibility
// and the colours in force, put back when this goes.
class CursorAndColoursKept {
 public:
  // Records the state at the moment of construction, so it has to be made before the first write
  // or colour change it is meant to undo.
  explicit CursorAndColoursKept(Ui& ui)
      : ui_(ui),
        row_(ui.screen.cursorRow()),
        column_(ui.screen.cursorColumn()),
        visible_(ui.screen.cursorVisible()),
        colours_(ui.screen.colours()) {}
  ~CursorAndColoursKept() {
    // Blink is held apart from the foreground in the saved attribute and has to be joined to it
    // again, or blinking text would go on steady.
    ui_.screen.setColours(colours_.foreground() | (colours_.blink() ? colour::kBlink : 0),
                          colours_.background());
    ui_.screen.moveCursor(row_, column_);
    ui_.screen.showCursor(visible_);
  }
  CursorAndColoursKept(const CursorAndColoursKept&) = delete;
  CursorAndColoursKept& operator=(const CursorAndColoursKept&) = delete;

 private:
  Ui& ui_;
  int row_, column_;
  bool visible_;
  Attribute colours_;
};

}  // namespace

void setColours(Ui& ui, int foreground, int background) {
  ui.screen.setColours(foreground, background);
}

void printAt(Ui& ui, int row, int column, std::string_view text) {
  ui.screen.moveCursor(row, column);
  ui.screen.showCursor(false);
  ui.screen.write(text);
}

// Fills only the first run of "#" and keeps the text around it: "CH ## M" with "7" has first 3 and
// last 5, so width 2, and gives "CH  7 M". The number is rounded to a whole one, halves away from
// zero. A template without "#" comes back unchanged and the number is ignored.
std::string formatNumber(std::string_view templ, std::string_view number) {
  const auto first = templ.find('#');
  if (first == std::string_view::npos) return std::string(templ);
  auto last = templ.find_first_not_of('#', first);
  if (last == std::string_view::npos) last = templ.size();
  const std::size_t width = last - first;
  return std::string(templ.substr(0, first)) +
         rightAligned(std::llround(readNumber(number)), width) + std::string(templ.substr(last));
}

void printNumberAt(Ui& ui, int row, int column, std::string_view templ, std::string_view number) {
  printAt(ui, row, column, formatNumber(templ, number));
}

// Half the length is taken off column 40, so an 8-character text starts at column 36. The text has
// to be shorter than 80 characters for the start to stay at column 1 or beyond.
void printCentred(Ui& ui, int row, std::string_view text) {
  printAt(ui, row, kMiddleColumn - static_cast<int>(text.size()) / 2, text);
}

// Blanks from the cursor through promptEndColumn, that column included: from column 10 to an end
// of 40 it writes 31 blanks. A cursor already past the end writes nothing. The cursor returns to
// where it was but is left hidden, so a caller that wants it seen must show it again.
void clearToPromptEnd(Ui& ui) {
  const int row = ui.screen.cursorRow();
  const int column = ui.screen.cursorColumn();
  if (column <= ui.form.promptEndColumn)
    printAt(ui, row, column, std::string(ui.form.promptEndColumn - column + 1, ' '));
  ui.screen.moveCursor(row, column);
  ui.screen.showCursor(false);
}

char askKey(Ui& ui, int row, int& column, bool cursorShown, std::string_view prompt,
            std::string_view allowed) {
  std::vector<std::pair<int, Cell>> covered;
  const int length = static_cast<int>(prompt.size());
  if (column == kCentred) {
    printAt(ui, row, 1, std::string(kColumns, ' '));
    column = kMiddleColumn - length / 2;
    ui.screen.moveCursor(row, column);
    ui.screen.showCursor(cursorShown);
    ui.screen.write(prompt);
  } else {
    // On the prompt row, the cells a long prompt will cover beyond the prompt area are saved
    // before it is written. With the area ending at 41, a 20-character prompt at column 30 reaches
    // 49, so 42 to 49 are kept. The upper bound stops at the screen's last column.
    if (row == ui.form.promptRow)
      for (int at = std::max(column, ui.form.promptEndColumn + 1);
           at <= std::min(column + length - 1, kColumns); ++at)
        covered.emplace_back(at, ui.screen.cell(row, at));
    ui.screen.moveCursor(row, column);
    ui.screen.showCursor(cursorShown);
    ui.screen.write(prompt);
    clearToPromptEnd(ui);
  }
  // The cursor stands on the prompt's last character, such as the "?" of a question. It is shown
  // again here because clearToPromptEnd hid it.
  ui.screen.moveCursor(row, column + length - 1);
  ui.screen.showCursor(cursorShown);
  char answer = 0;
  for (;;) {
    ui.present();
    auto ch = static_cast<char>(readKey(ui));
    // Letters are raised before the lookup, so `allowed` must hold its letters in upper case; a
    // lower-case one there is never matched.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch != 0 && allowed.find(ch) != std::string_view::npos) {
      answer = ch;
      break;
    }
    // A key that is not allowed sounds the tone and the question stays; there is no timeout or
    // default answer.
    errorTone(ui);
  }
  // The blanks are as long as the prompt and may reach past the prompt area too, so the saved
  // cells go back only after this step.
  ui.form.steps.blankAnswered(ui, row, column, std::string(prompt.size(), ' '));
  // A question longer than the prompt area covered what stands beyond it (the console's panel
  // frame): that is drawn again.
  for (const auto& [at, cell] : covered) ui.screen.restoreCell(row, at, cell);
  return answer;
}

// The column is this function's own copy, so the one askKey works out for a centred prompt does
// not reach the caller.
char askKeyAt(Ui& ui, int row, int column, bool cursorShown, std::string_view prompt,
              std::string_view allowed) {
  return askKey(ui, row, column, cursorShown, prompt, allowed);
}

char askKeyAt(Ui& ui, Place at, bool cursorShown, std::string_view prompt,
              std::string_view allowed) {
  return askKey(ui, at.row, at.column, cursorShown, prompt, allowed);
}

Answer confirm(Ui& ui, bool verify, Place at, std::string_view question) {
  if (!verify) return Answer::Yes;
  // askKey returns only allowed characters in upper case, so the default branch can only be Esc.
  switch (askKeyAt(ui, at, true, question, "YyNn\x1b")) {
    case 'Y': return Answer::Yes;
    case 'N': return Answer::No;
    default: return Answer::Esc;
  }
}

void printAtPlace(Ui& ui, Place at, std::string_view text) {
  if (at.column == kCentred)
    printCentred(ui, at.row, text);
  else
    printAt(ui, at.row, at.column, text);
}

void showSelectPrompt(Ui& ui) {
  setColours(ui, kPlainText);
  printAt(ui, ui.form.promptRow, ui.form.promptColumn, "SELECT:?");
  clearToPromptEnd(ui);
}

void restPromptLine(Ui& ui) { ui.form.steps.restPromptLine(ui); }

Place promptPlace(const Ui& ui) { return {ui.form.promptRow, ui.form.promptColumn}; }

// The whole row is saved before the text is written, whatever the text's length. The cursor and
// colours are put back as soon as the constructor ends, not when the object goes.
RowShown::RowShown(Ui& ui, int row, int column, std::string_view text) : ui_(ui), row_(row) {
  for (int c = 1; c <= kColumns; ++c)
    saved_[static_cast<std::size_t>(c - 1)] = ui.screen.cell(row, c);
  const CursorAndColoursKept kept(ui);
  setColours(ui, kPlainText);
  printAt(ui, row, column, text);
}

// The row is restored without a comparison, unlike a notice: whatever else was written on it in
// the meantime is lost.
RowShown::~RowShown() {
  for (int c = 1; c <= kColumns; ++c)
    ui_.screen.restoreCell(row_, c, saved_[static_cast<std::size_t>(c - 1)]);
}

void errorTone(Ui& ui) {
  ui.present();
  const Tone tone = ui.form.errorTone;
  ui.speaker.play({&tone, 1});
}

void alertTones(Ui& ui) {
  static constexpr std::array<Tone, 9> kAlert = {{{1109, 0.25},
                                                  {1245, 0.75},
                                                  {1480, 0.25},
                                                  {1109, 0.25},
                                                  {1245, 0.75},
                                                  {1480, 0.25},
                                                  {1109, 0.25},
                                                  {1245, 0.75},
                                                  {1480, 0.25}}};
  ui.present();
  ui.speaker.play(kAlert);
}

// The cursor is placed and shown last, since clearToPromptEnd leaves it hidden after the text.
void showWait(Ui& ui) {
  printAt(ui, ui.form.promptRow, ui.form.promptColumn, "Wait [ ]");
  clearToPromptEnd(ui);
  ui.screen.moveCursor(ui.form.promptRow, ui.form.waitCursorColumn);
  ui.screen.showCursor(true);
}

namespace {
// Limits the wrapping and also sets how many rows clearFaultDetail blanks, so a short detail
// leaves no rows of a longer one behind.
constexpr int kDetailRows = 3;

std::vector<std::string> wrapped(std::string_view text, int rows) { return textRows(text, rows); }

}  // namespace

// What stood on these rows is overwritten without being saved; clearFaultDetail leaves blanks
// rather than the old text.
void showFaultDetail(Ui& ui, std::string_view text) {
  clearFaultDetail(ui);
  const auto lines = wrapped(text, kDetailRows);
  for (std::size_t i = 0; i < lines.size(); ++i)
    printAt(ui, ui.form.messageTop + static_cast<int>(i), 1, lines[i]);
}

namespace {

// Each cell goes back to what it covered unless something was written over it since; the
// cursor and colours stay as the dialog has them.
void putBack(Ui& ui, std::vector<NoticeRow>& rows) {
  for (const NoticeRow& r : rows)
    for (int column = 1; column <= kColumns; ++column) {
      const auto i = static_cast<std::size_t>(column - 1);
      if (ui.screen.cell(r.row, column) == r.shown[i])
        ui.screen.restoreCell(r.row, column, r.under[i]);
    }
  // With the list empty, a second call does nothing, so takeNoticeAway may be called whether or
  // not a notice stands.
  rows.clear();
}

}  // namespace

void takeNoticeAway(Ui& ui) { putBack(ui, ui.notice); }

// The notice goes only after the read returns, so it stays up for the whole wait. Reading the
// keyboard directly would leave it standing.
std::uint8_t readKey(Ui& ui) {
  const std::uint8_t key = ui.keyboard.read();
  takeNoticeAway(ui);
  return key;
}

namespace {

// Whether a row holds no text (blanks in whatever colours the last clearing left).
bool rowIsFree(const Ui& ui, int row) {
  for (int column = 1; column <= kColumns; ++column) {
    const Cell c = ui.screen.cell(row, column);
    if (c.ch != ' ' && c.ch != 0) return false;
  }
  return true;
}

// The rows a notice of `count` rows takes: the first run of free rows of the message area
// long enough, else the first free rows wherever they are (row 25, below the message area, is
// one: only a listing's question uses it), else the area's last rows.
std::vector<int> noticeRows(const Ui& ui, int count) {
  // Row 24, the status line, is left out, so a notice is never placed on it.
  std::vector<int> area;
  for (int row = ui.form.messageTop; row <= kLastMessageRow; ++row) area.push_back(row);
  area.push_back(kBottomRow);
  std::vector<int> free, run;
  for (int row : area) {
    if (!rowIsFree(ui, row)) {
      run.clear();
      continue;
    }
    free.push_back(row);
    // Occupied rows have already ended the run, so this catches the gap between rows 23 and 25,
    // which are neighbours in the list but not on the screen.
    if (!run.empty() && run.back() != row - 1) run.clear();
    run.push_back(row);
    if (static_cast<int>(run.size()) == count) return run;
  }
  if (static_cast<int>(free.size()) >= count) return {free.begin(), free.begin() + count};
  // The bottom row is left out here and the count is capped at the rows of the message area. With
  // messageTop 19 and a count of 3 this gives 21, 22 and 23. Fewer rows than lines may come back;
  // writeNotice then drops the lines left over.
  return {area.end() - 1 - std::min<std::ptrdiff_t>(count, std::ssize(area) - 1), area.end() - 1};
}

// Writes the lines of a notice on `rows`, keeping what they covered, and leaves the cursor
// and the colours as they were.
void writeNotice(Ui& ui, const std::vector<int>& rows, const std::vector<std::string>& lines,
                 std::vector<NoticeRow>& into) {
  const CursorAndColoursKept kept(ui);
  setColours(ui, kPlainText);
  for (std::size_t i = 0; i < rows.size() && i < lines.size(); ++i) {
    NoticeRow r;
    r.row = rows[i];
    for (int column = 1; column <= kColumns; ++column)
      r.under[static_cast<std::size_t>(column - 1)] = ui.screen.cell(r.row, column);
    // Padding to the full width hides the rest of the row. A line must not exceed 80 characters,
    // since the subtraction is unsigned and would wrap round to a huge count.
    printAt(ui, r.row, 1, lines[i] + std::string(kColumns - lines[i].size(), ' '));
    // The cells are read back from the screen so that they include the colours, which putBack
    // needs to tell whether something was written over them.
    for (int column = 1; column <= kColumns; ++column)
      r.shown[static_cast<std::size_t>(column - 1)] = ui.screen.cell(r.row, column);
    into.push_back(r);
  }
}

}  // namespace

void showNotice(Ui& ui, std::string_view text) {
  // The old notice goes first, so that its rows count as free again and its text is not saved as
  // what lies under the new one.
  takeNoticeAway(ui);
  const auto lines = wrapped(text, kNoticeRows);
  writeNotice(ui, noticeRows(ui, static_cast<int>(lines.size())), lines, ui.notice);
}

// Takes the given row even when it holds text; the covered cells come back with the next key.
void showNoticeAt(Ui& ui, int row, std::string_view text) {
  takeNoticeAway(ui);
  writeNotice(ui, {row}, wrapped(text, 1), ui.notice);
}

// The rows are kept in the object and not in ui.notice, so readKey does not take them away.
TextBeside::TextBeside(Ui& ui, std::string_view text) : ui_(ui) {
  const auto lines = wrapped(text, kDetailRows);
  writeNotice(ui, noticeRows(ui, static_cast<int>(lines.size())), lines, rows_);
}

TextBeside::~TextBeside() { putBack(ui_, rows_); }

// Row 0 stands for "no row given", as screen rows count from 1. The tone comes before the text is
// written, and the text is seen only at the next present.
void refuseEntry(Ui& ui, std::string_view why, int row) {
  errorTone(ui);
  row == 0 ? showNotice(ui, why) : showNoticeAt(ui, row, why);
}

void clearFaultDetail(Ui& ui) {
  for (int row = 0; row < kDetailRows; ++row)
    printAt(ui, ui.form.messageTop + row, 1, std::string(kColumns, ' '));
}

// Blanks whole rows, the cursor's own included, so text to the left of the cursor goes too. Below
// row 23 it does nothing.
void clearBelow(Ui& ui) {
  const std::string blanks(kColumns, ' ');
  for (int row = ui.screen.cursorRow(); row <= kLastMessageRow; ++row) printAt(ui, row, 1, blanks);
}

void clearMessageArea(Ui& ui) {
  const std::string blanks(kColumns, ' ');
  for (int row = ui.form.messageTop; row <= kLastMessageRow; ++row) printAt(ui, row, 1, blanks);
  if (ui.form.messageRowBelow) printAt(ui, *ui.form.messageRowBelow, 1, blanks);
}

// Covers a fixed width and ignores promptEndColumn, unlike clearToPromptEnd; the cursor is left
// after the blanks.
void clearPromptLine(Ui& ui) {
  printAt(ui, ui.form.promptRow, ui.form.promptColumn, std::string(kPromptLineWidth, ' '));
}

void resetRecordForm(Ui& ui) {
  // Each placeholder is padded to 9 characters, so it covers an old value in columns 42 to 50.
  static constexpr std::array<std::string_view, kRecordFields> kPlaceholders = {
      "__       ", "______   ", "____     ", "___      ", "_______  "};
  const ProgramForm& f = ui.form;
  const auto blank = [&ui](const std::optional<Blanks>& b) {
    if (b)
      printAt(ui, b->at.row, b->at.column, std::string(static_cast<std::size_t>(b->width), ' '));
  };
  blank(f.resetBlanksBefore);
  printAt(ui, f.recordNumberRow, f.recordNumberColumn, "  ");
  for (int i = 0; i < kRecordFields; ++i)
    printAt(ui, f.firstFieldRow + i, kRecordValueColumn,
            kPlaceholders[static_cast<std::size_t>(i)]);
  blank(f.resetBlanksAfter);
}

void setColours(Ui& ui, ColourPair colours) {
  setColours(ui, colours.foreground, colours.background);
}
void printAt(Ui& ui, Place at, std::string_view text) { printAt(ui, at.row, at.column, text); }
void printNumberAt(Ui& ui, Place at, std::string_view templ, std::string_view number) {
  printNumberAt(ui, at.row, at.column, templ, number);
}
void moveCursor(Ui& ui, Place at) { ui.screen.moveCursor(at.row, at.column); }

void drawBox(Ui& ui, const Box& box, ColourPair colours, ColourPair after) {
  // The names are bound by position and must follow the order of Box's members.
  const auto [style, left, right, top, bottom] = box;
  // Any style other than 1 draws double lines. The characters are code page 437 line-drawing
  // codes.
  const bool single = style == 1;
  const char topLeft = static_cast<char>(single ? 218 : 201);
  const char topRight = static_cast<char>(single ? 191 : 187);
  const char bottomLeft = static_cast<char>(single ? 192 : 200);
  const char bottomRight = static_cast<char>(single ? 217 : 188);
  const char vertical = static_cast<char>(single ? 179 : 186);
  const char horizontal = static_cast<char>(single ? 196 : 205);
  setColours(ui, colours.foreground, colours.background);
  printAt(ui, top, left, std::string(1, topLeft));
  printAt(ui, top, right, std::string(1, topRight));
  printAt(ui, bottom, left, std::string(1, bottomLeft));
  printAt(ui, bottom, right, std::string(1, bottomRight));
  for (int row = top + 1; row <= bottom - 1; ++row) {
    printAt(ui, row, left, std::string(1, vertical));
    printAt(ui, row, right, std::string(1, vertical));
  }
  // The run fills the space between the corners: left 1 and right 80 give 78. `right` must be
  // greater than `left`, or the cast to an unsigned size yields a huge length.
  const std::string run(static_cast<std::size_t>(right - left - 1), horizontal);
  printAt(ui, top, left + 1, run);
  printAt(ui, bottom, left + 1, run);
  setColours(ui, after.foreground, after.background);
}

void waitSeconds(Ui& ui, float seconds) {
  ui.present();
  // This is the overload that takes the clock, not a call to itself.
  waitSeconds(ui.clock, seconds);
}

}  // namespace paragon
