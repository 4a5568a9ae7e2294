#pragma once
// The handful of operations every screen is built from: print at a place, print a number
// through a template, centre a text, ask a one-key question, sound the tones, blank the
// standard regions, draw a frame.
#include <array>
#include <string>
#include <string_view>

#include "platform/colours.h"
#include "screen/screen_layout.h"
#include "screen/ui.h"

namespace paragon {

void setColours(Ui& ui, int foreground, int background);

// Moves to (row, column), hides the cursor, writes the text; the cursor stays after it.
void printAt(Ui& ui, int row, int column, std::string_view text);
// Writes a number through a template whose run of "#" holds it right-aligned.
void printNumberAt(Ui& ui, int row, int column, std::string_view templ, std::string_view number);
std::string formatNumber(std::string_view templ, std::string_view number);
void printCentred(Ui& ui, int row, std::string_view text);

// Shows the prompt and waits for one character of `allowed`; returns it upper-cased. A column
// of 80 centres the prompt and hands the column used back through `column`.
char askKey(Ui& ui, int row, int& column, bool cursorShown, std::string_view prompt,
            std::string_view allowed);
// The same, for callers that do not need the column back.
char askKeyAt(Ui& ui, int row, int column, bool cursorShown, std::string_view prompt,
              std::string_view allowed);

// A question answered Y, N or Esc, asked only while the verify flag is on: with it off the
// answer is Yes and nothing is shown.
enum class Answer { Yes, No, Esc };
Answer confirm(Ui& ui, bool verify, Place at, std::string_view question);

// The same at a place of the program's form.
char askKeyAt(Ui& ui, Place at, bool cursorShown, std::string_view prompt,
              std::string_view allowed);
// Writes a text at a place (centred when its column is 80).
void printAtPlace(Ui& ui, Place at, std::string_view text);
// Where the program's dialogs ask: the start of its prompt line.
Place promptPlace(const Ui& ui);

// "SELECT:?" at the start of the prompt line, the rest of it blanked: the console's prompt.
void showSelectPrompt(Ui& ui);
// What the prompt line goes back to after a dialog: the console's "SELECT:?", the utility's
// blank line.
void restPromptLine(Ui& ui);

// The next byte of the key stream, waiting for it; a notice on the screen goes with that key.
std::uint8_t readKey(Ui& ui);
// What the dialogs' own texts leave unsaid (why an entry was refused, which records a load left
// out, what a save kept), in plain words on the first rows of the message area, until the next key.
void showNotice(Ui& ui, std::string_view text);
// The same on one row of a form's own, the first the form leaves free (why an entry is
// refused, beside the error tone).
void showNoticeAt(Ui& ui, int row, std::string_view text);
// Takes a notice away before the next key does, as when what it said is over.
void takeNoticeAway(Ui& ui);
// A refused entry: the error tone, then why, on the message area or on a form's free `row`.
void refuseEntry(Ui& ui, std::string_view why, int row = 0);

// A text of up to three rows on the message area's free rows, as a notice takes them, for as
// long as this lives rather than until the next key (what a dialog's entry may need to see);
// the cells are then put back as they were.
class TextBeside {
 public:
  TextBeside(Ui& ui, std::string_view text);
  ~TextBeside();
  TextBeside(const TextBeside&) = delete;
  TextBeside& operator=(const TextBeside&) = delete;

 private:
  Ui& ui_;
  std::vector<NoticeRow> rows_;
};

// A text on a free row for as long as this lives (a hint beside a menu); the row's cells are
// then put back exactly as they were.
class RowShown {
 public:
  RowShown(Ui& ui, int row, int column, std::string_view text);
  ~RowShown();
  RowShown(const RowShown&) = delete;
  RowShown& operator=(const RowShown&) = delete;

 private:
  Ui& ui_;
  int row_;
  std::array<Cell, kColumns> saved_;
};

void errorTone(Ui& ui);
void alertTones(Ui& ui);
void showWait(Ui& ui);

// What failed, in plain words, on the first rows of the message area (at most three rows of
// 80 columns, broken between words), beside an error line that only gives the kind of error.
void showFaultDetail(Ui& ui, std::string_view text);
void clearFaultDetail(Ui& ui);

void clearToPromptEnd(Ui& ui);
void clearBelow(Ui& ui);
void clearMessageArea(Ui& ui);
void clearPromptLine(Ui& ui);
void resetRecordForm(Ui& ui);

// A frame of single (style 1) or double lines; its corners are at these rows and columns.
struct Box {
  int style;
  int left, right, top, bottom;
};
struct ColourPair {
  int foreground, background;
};
// White on black: the text of every dialog, and what every screen goes back to.
inline constexpr ColourPair kPlainText{colour::kWhite, colour::kBlack};

// The same operations at a named place, in named colours.
void setColours(Ui& ui, ColourPair colours);
void printAt(Ui& ui, Place at, std::string_view text);
void printNumberAt(Ui& ui, Place at, std::string_view templ, std::string_view number);
void moveCursor(Ui& ui, Place at);
// Draws the frame in `colours`, then sets `after`.
void drawBox(Ui& ui, const Box& box, ColourPair colours, ColourPair after);

// The least time a message that ends by itself stays on the screen.
inline constexpr float kReadableSeconds = 1.0f;

// A pause on the clock after the screen has been shown.
void waitSeconds(Ui& ui, float seconds);

}  // namespace paragon
