/*
 * Lays out the memory table as text lines with printer control codes and sends them to the
 * printer. recordLines joins two record blocks to a line, tableLines puts title, headings, rules
 * and footer around them, and both printedTable and printTables use that one layout. Channel and
 * frequency order are read from the store's sorted tables, which have to be up to date before the
 * call; record order is read from the file itself. The widths of blocks and headings depend on one
 * another.
 */
#include "dialogs/printing.h"

#include <vector>

#include "foundations/field_text.h"
#include "memfile/memory.h"
#include "platform/key_decoder.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {

constexpr std::string_view kEnd = "\r\n";
constexpr std::string_view kGap = "   ";

// The table in condensed print: two records a line, each a block of its fields, the tag
// and the blanks after it, the two blocks' headings the gap apart; its lines, its rules and
// its date from these columns.
constexpr std::size_t kTagWidth = kTagLength;
constexpr std::size_t kAfterBlock = 14;
// A block is 29 characters of fields and gaps, a gap of 3, a tag of 7 and 14 blanks, 53 in all. A
// heading half is 41 characters, and 41 + 12 is 53 too, so the second heading stands over the
// second block. "Alpha Tag" is two characters longer than a tag, hence 12 against 14.
constexpr std::size_t kBetweenHeadings = 12;
constexpr int kTableColumn = 23;
constexpr int kRuleColumn = 21;
// The headings fill columns 23 to 116 and the rule columns 21 to 118, two columns further on
// either side.
constexpr std::size_t kRuleLength = 98;
constexpr char kRuleCharacter = '\xcd';  // ═ in code page 437
constexpr int kDateColumn = 51;
// The title line: the call sign's field, the gaps either side of the title.
constexpr std::size_t kCallSignField = 9;
constexpr std::size_t kTitleGap = 21;
constexpr std::size_t kDateField = 6;
constexpr std::size_t kYearDigits = 4;

// A line printed from column n: blanks up to column n - 1, the text, the line end.
std::string lineAt(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text + std::string(kEnd);
}

// The three orders arrange the same fields with the same gaps, so a block keeps its width in each,
// and the heading of the same order has to list them in the same sequence.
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
  return fields + std::string(kGap) + padRight(r.alphaTag, kTagWidth) +
         std::string(kAfterBlock, ' ');
}

std::string heading(const ProgramForm& form, PrintOrder order) {
  const std::string& mhz = form.memfile.frequencyHeading;
  std::string half;
  switch (order) {
    case PrintOrder::Channel: half = "Ch   " + mhz + "   Mode   Xtl   No   Alpha Tag"; break;
    case PrintOrder::Frequency: half = mhz + "   Ch   Mode   Xtl   No   Alpha Tag"; break;
    case PrintOrder::Record: half = "No   Ch   MhzKhz   Mode   Xtl   Alpha Tag"; break;
  }
  return half + std::string(kBetweenHeadings, ' ') + half;
}

std::vector<std::string> recordLines(MemoryStore& s, PrintOrder order) {
  std::vector<std::string> lines;
  const int count = s.file.recordCount;
  // Each pass makes one line from records i and i + 1: five records give the pairs 1-2 and 3-4,
  // then 5 alone.
  for (int i = 1; i <= count; i += 2) {
    std::string line;
    if (order == PrintOrder::Record) {
      line = block(readRecord(s, i), order);
      const MemoryRecord next = readRecord(s, i + 1);
      // With an odd count the last read goes one past the final record; a record number of 0 there
      // means no record, and the line is printed with its left block only.
      const bool last = next.recordNumber == 0;
      if (!last) line += block(next, order);
      lines.push_back(lineAt(kTableColumn, line));
      if (last) break;
      continue;
    }
    const MemoryTable& table = order == PrintOrder::Channel ? s.channelTable : s.frequencyTable;
    line = block(table[static_cast<std::size_t>(i)], order);
    // Tables are used from index 1, and the partner is taken only while it lies within the count.
    if (i + 1 <= count) line += block(table[static_cast<std::size_t>(i) + 1], order);
    lines.push_back(lineAt(kTableColumn, line));
  }
  return lines;
}

std::vector<std::string> tableLines(const ProgramForm& form, MemoryStore& s, PrintOrder order,
                                    const PrintJob& job) {
  const std::string rule = lineAt(kRuleColumn, std::string(kRuleLength, kRuleCharacter));
  std::vector<std::string> lines = {
      "\x0f",  // condensed print on; this line is not ended
      "\n\n\n" + std::string(kEnd),
      lineAt(kTableColumn, "A.R.S. " + padRight(job.callSign, kCallSignField) +
                               std::string(kTitleGap, ' ') + "PARAGON MEMORY TABLE" +
                               std::string(kTitleGap, ' ') +
                               "FILE: " + padRight(s.file.fileName, kFileNameWidth)),
      rule,
      lineAt(kTableColumn, heading(form, order)),
      rule,
  };
  for (auto& line : recordLines(s, order)) lines.push_back(std::move(line));
  // Padding to four first keeps the subtraction below from going under zero; substr then takes the
  // last four characters, so 2031 prints as 2031.
  const std::string year = rightAligned(job.year, kYearDigits);
  lines.push_back(rule);
  lines.push_back(std::string(kEnd));
  lines.push_back(
      lineAt(kDateColumn, "DATE: " + padRight(job.dateText.substr(0, kDateField), kDateField) +
                              " " + year.substr(year.size() - kYearDigits) + "  MEMORIES USED: [" +
                              rightAligned(s.file.recordCount, 2) + "]"));
  lines.push_back(std::string(kEnd));
  lines.push_back(lineAt(kTableColumn, "Notes:"));
  lines.push_back("\x12\x0c" + std::string(kEnd));  // condensed print off, form feed
  return lines;
}

}  // namespace

// Joins the same lines printTables sends, so the bytes are the same for the same file, order and
// job.
std::string printedTable(const ProgramForm& form, MemoryStore& s, PrintOrder order,
                         const PrintJob& job) {
  std::string all;
  for (const auto& line : tableLines(form, s, order, job)) all += line;
  return all;
}

void printTables(Ui& ui, MemoryStore& s, bool verify, const PrintJob& job) {
  const MemfileForm& f = ui.form.memfile;
  const Place prompt{ui.form.promptRow, ui.form.promptColumn};
  // Stands when the form does not ask for an order, which then gives the channel order.
  char answer = 'C';
  if (ui.form.steps.asksPrintOrder(verify))
    answer = askKeyAt(ui, prompt, true, f.orderQuestion, "CcFfRr\x1b");
  if (answer == kEsc) return;
  const PrintOrder order = answer == 'F'   ? PrintOrder::Frequency
                           : answer == 'R' ? PrintOrder::Record
                                           : PrintOrder::Channel;
  printAt(ui, prompt.row, prompt.column, "Printing " + s.file.fileName);
  clearToPromptEnd(ui);
  // Puts the message on the screen before the printer is opened and written to, which may take a
  // while.
  ui.present();
  // The whole table is built before the printer is opened, so a fault while reading records leaves
  // nothing half printed.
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
