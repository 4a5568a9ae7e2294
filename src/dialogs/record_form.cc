/*
 * Draws the record form's labels and fills in a record's values. Both functions share the row
 * offsets from firstFieldRow, so a row moved in one must move in the other.
 */
#include "dialogs/record_form.h"

#include "screen/screen_ops.h"

namespace paragon {

void drawRecordForm(Ui& ui, const MemoryStore& s, const std::string& modeWord) {
  const int top = ui.form.firstFieldRow;
  ui.form.steps.drawRecordFormHeading(ui, s.file.fileName, modeWord);
  // Each label's blanks to fill ("__") stand where the values go.
  const auto label = [&ui, top](int field, std::string_view text) {
    // Shifts the text so its first blank lands on the value column; "Channel No : __" starts 13
    // columns before it.
    printAt(ui, top + field, kRecordValueColumn - static_cast<int>(text.find('_')), text);
  };
  label(0, "Channel No : __");
  label(2, "Operating Mode : ____");
  label(3, "Xtal Filter : ___");
  label(4, "Alpha Tag : _______");
}

void showRecord(Ui& ui, ColourPair colours, const MemoryRecord& r) {
  const int top = ui.form.firstFieldRow;
  setColours(ui, colours);
  printNumberAt(ui, ui.form.recordNumberRow, ui.form.recordNumberColumn, "##",
                std::to_string(r.recordNumber));
  printAt(ui, top, kRecordValueColumn, r.channel);
  printAt(ui, top + 1, kRecordValueColumn, r.mhz + ".");
  // A two-digit mhz and its point fill offsets 0 to 2, so khz starts at 3.
  printAt(ui, top + 1, kRecordValueColumn + 3, r.khz.substr(0, 3));
  printAt(ui, top + 2, kRecordValueColumn, r.mode);
  printAt(ui, top + 3, kRecordValueColumn, r.xtal);
  printAt(ui, top + 4, kRecordValueColumn, r.alphaTag);
}

}  // namespace paragon
