/*
 * Shows lines in the message area a page at a time and formats the records for it. listRecords
 * turns the channel table into text once, then hands it to pageLines as often as the operator asks
 * to see it again. Whoever ends a listing calls leaveListing, which blanks the rows, drops the
 * text region and restores the prompt line; pageLines does so itself when Esc is pressed.
 */
#include "dialogs/listing.h"

#include "foundations/field_text.h"
#include "platform/key_decoder.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {}  // namespace

void leaveListing(Ui& ui) {
  for (int row = ui.form.memfile.listTop; row <= kLastMessageRow; ++row)
    printAt(ui, row, 1, std::string(kColumns, ' '));
  ui.screen.resetTextRegion();
  restPromptLine(ui);
}

bool pageLines(Ui& ui, const std::vector<std::string>& lines) {
  const MemfileForm& f = ui.form.memfile;
  ui.screen.resetTextRegion();
  ui.screen.moveCursor(f.listTop, 1);
  ui.screen.showCursor(false);
  int shown = 0;
  for (const std::string& line : lines) {
    // Each line fills its row, so that nothing of a longer line before it is left at its end.
    ui.screen.printLine(padRight(line, kColumns));
    if (++shown < f.linesPerPage) continue;
    ui.screen.setTextRegion(f.listTop, kLastMessageRow);
    // The page prompt is printed on the bottom row, so the place of the next line is noted first
    // and restored after the key.
    const int row = ui.screen.cursorRow(), column = ui.screen.cursorColumn();
    if (askKeyAt(ui, {kBottomRow, kCentred}, false, f.pagePrompt, "\r\x1b") == kEsc) {
      leaveListing(ui);
      return false;
    }
    shown = 0;
    ui.screen.setTextRegion(f.listTop, kStatusLineRow);
    ui.screen.moveCursor(row, column);
    ui.screen.showCursor(false);
  }
  clearBelow(ui);
  return true;
}

// With mhz "14" and khz "0255" the line ends in "(14.0255 MHz)"; a fourth digit of 0, or a khz of
// three digits, adds nothing.
std::string listingLine(const ProgramForm& form, const MemoryRecord& r) {
  const std::string gap = "   ";
  std::string line = std::string(static_cast<std::size_t>(form.memfile.listIndent), ' ') +
                     rightAligned(r.recordNumber, 2) + gap + r.channel + gap + r.frequencyText() +
                     gap + r.xtal + gap + r.mode + gap + r.alphaTag;
  // The hundreds of hertz a record holds, after the columns rather than in them.
  if (r.khz.size() == 4 && r.khz[3] != '0') line += gap + "(" + r.mhz + "." + r.khz + " MHz)";
  return line;
}

void listRecords(Ui& ui, const MemoryStore& s) {
  const MemfileForm& f = ui.form.memfile;
  printAtPlace(ui, f.listHeadingAt, f.listHeading);
  std::vector<std::string> text;
  // The table is used from index 1, and nextRecord is one past the last record.
  for (int i = 1; i <= s.file.nextRecord - 1; ++i)
    text.push_back(listingLine(ui.form, s.channelTable[static_cast<std::size_t>(i)]));
  for (;;) {
    // After Esc the area is already blanked, so nothing is left to do here.
    if (!pageLines(ui, text)) return;
    const std::string question =
        " " + std::to_string(s.file.recordCount) + " Memories used.  Again Y/N?";
    if (askKeyAt(ui, {kBottomRow, kCentred}, true, question, "YyNn") == 'N')
      return leaveListing(ui);
  }
}

}  // namespace paragon
