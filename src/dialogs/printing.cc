#include "dialogs/printing.h"

#include <vector>

#include "foundations/field_text.h"
#include "platform/key_decoder.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {

constexpr std::string_view kEnd = "\r\n";
constexpr std::string_view kGap = "   ";

// A line printed from column n: blanks up to column n - 1, the text, the line end.
std::string lineAt(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text + std::string(kEnd);
}

std::string block(const MemoryRecord& r, PrintOrder order) {
  const std::string number = rightAligned(r.recordNumber, 2);
  const std::string frequency = r.frequencyText();
  std::string fields;
  switch (order) {
    case PrintOrder::Channel:
      fields = r.channel + std::string(kGap) + frequency + std::string(kGap) + r.mode +
               std::string(kGap) + r.xtal + std::string(kGap) + number;
      break;
    case PrintOrder::Frequency:
      fields = frequency + std::string(kGap) + r.channel + std::string(kGap) + r.mode +
               std::string(kGap) + r.xtal + std::string(kGap) + number;
      break;
    case PrintOrder::Record:
      fields = number + std::string(kGap) + r.channel + std::string(kGap) + frequency +
               std::string(kGap) + r.mode + std::string(kGap) + r.xtal;
      break;
  }
  return fields + std::string(kGap) + padRight(r.alphaTag, 7) + std::string(14, ' ');
}

std::string heading(const ProgramForm& form, PrintOrder order) {
  const std::string& mhz = form.memfile.frequencyHeading;
  std::string half;
  switch (order) {
    case PrintOrder::Channel: half = "Ch   " + mhz + "   Mode   Xtl   No   Alpha Tag"; break;
    case PrintOrder::Frequency: half = mhz + "   Ch   Mode   Xtl   No   Alpha Tag"; break;
    case PrintOrder::Record: half = "No   Ch   MhzKhz   Mode   Xtl   Alpha Tag"; break;
  }
  return half + std::string(12, ' ') + half;
}

std::vector<std::string> recordLines(MemoryStore& s, PrintOrder order) {
  std::vector<std::string> lines;
  const int count = s.file.recordCount;
  for (int i = 1; i <= count; i += 2) {
    std::string line;
    if (order == PrintOrder::Record) {
      line = block(readRecord(s, i), order);
      const MemoryRecord next = readRecord(s, i + 1);
      const bool last = next.recordNumber == 0;
      if (!last) line += block(next, order);
      lines.push_back(lineAt(23, line));
      if (last) break;
      continue;
    }
    const MemoryTable& table = order == PrintOrder::Channel ? s.channelTable : s.frequencyTable;
    line = block(table[static_cast<std::size_t>(i)], order);
    if (i + 1 <= count) line += block(table[static_cast<std::size_t>(i) + 1], order);
    lines.push_back(lineAt(23, line));
  }
  return lines;
}

std::vector<std::string> tableLines(const ProgramForm& form, MemoryStore& s, PrintOrder order,
                                    const PrintJob& job) {
  const std::string rule = lineAt(21, std::string(98, '\xcd'));
  std::vector<std::string> lines = {
      "\x0f",  // condensed print on; this line is not ended
      "\n\n\n" + std::string(kEnd),
      lineAt(23, "A.R.S. " + padRight(job.callSign, 9) + std::string(21, ' ') +
                     "PARAGON MEMORY TABLE" + std::string(21, ' ') +
                     "FILE: " + padRight(s.file.fileName, 12)),
      rule,
      lineAt(23, heading(form, order)),
      rule,
  };
  for (auto& line : recordLines(s, order)) lines.push_back(std::move(line));
  const std::string year = rightAligned(job.year, 4);
  lines.push_back(rule);
  lines.push_back(std::string(kEnd));
  lines.push_back(lineAt(51, "DATE: " + padRight(job.dateText.substr(0, 6), 6) + " " +
                                 year.substr(year.size() - 4) + "  MEMORIES USED: [" +
                                 rightAligned(s.file.recordCount, 2) + "]"));
  lines.push_back(std::string(kEnd));
  lines.push_back(lineAt(23, "Notes:"));
  lines.push_back("\x12\x0c" + std::string(kEnd));  // condensed print off, form feed
  return lines;
}

}  // namespace

std::string printedTable(const ProgramForm& form, MemoryStore& s, PrintOrder order,
                         const PrintJob& job) {
  std::string all;
  for (const auto& line : tableLines(form, s, order, job)) all += line;
  return all;
}

void printTables(Ui& ui, MemoryStore& s, bool verify, const PrintJob& job) {
  const MemfileForm& f = ui.form.memfile;
  const Place prompt{ui.form.promptRow, ui.form.promptColumn};
  char answer = 'C';
  if (ui.form.steps.asksPrintOrder(verify))
    answer = askKeyAt(ui, prompt, true, f.orderQuestion, "CcFfRr\x1b");
  if (answer == kEsc) return;
  const PrintOrder order = answer == 'F'   ? PrintOrder::Frequency
                           : answer == 'R' ? PrintOrder::Record
                                           : PrintOrder::Channel;
  printAt(ui, prompt.row, prompt.column, "Printing " + s.file.fileName);
  clearToPromptEnd(ui);
  ui.present();
  const auto lines = tableLines(ui.form, s, order, job);
  const auto printer = job.openPrinter();
  for (const auto& line : lines) printer->write(line);  // what was printed stays printed
  printer->close();
  // The printer says nothing back: what was sent, and where.
  const int n = s.file.recordCount;
  const std::string where = printer->destination();
  showNotice(ui, std::to_string(n) + (n == 1 ? " record" : " records") + " sent to the printer" +
                     (where.empty() ? "" : " (" + where + ")"));
}

}  // namespace paragon
