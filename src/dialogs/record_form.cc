#include "dialogs/record_form.h"

#include "screen/screen_ops.h"

namespace paragon {

void drawRecordForm(Ui& ui, const MemoryStore& s, const std::string& modeWord) {
  const int top = ui.form.firstFieldRow;
  ui.form.steps.drawRecordFormHeading(ui, s.file.fileName, modeWord);
  printAt(ui, top, 29, "Channel No : __");
  printAt(ui, top + 2, 25, "Operating Mode : ____");
  printAt(ui, top + 3, 28, "Xtal Filter : ___");
  printAt(ui, top + 4, 30, "Alpha Tag : _______");
}

void showRecord(Ui& ui, int foreground, int background, const MemoryRecord& r) {
  const int top = ui.form.firstFieldRow;
  setColours(ui, foreground, background);
  printNumberAt(ui, ui.form.recordNumberRow, ui.form.recordNumberColumn, "##",
                std::to_string(r.recordNumber));
  printAt(ui, top, 42, r.channel);
  printAt(ui, top + 1, 42, r.mhz + ".");
  printAt(ui, top + 1, 45, r.khz.substr(0, 3));
  printAt(ui, top + 2, 42, r.mode);
  printAt(ui, top + 3, 42, r.xtal);
  printAt(ui, top + 4, 42, r.alphaTag);
}

}  // namespace paragon
