#include "dialogs/check_dialogs.h"

#include <vector>

#include "dialogs/listing.h"
#include "dialogs/transfer_progress.h"
#include "dialogs/transfer_words.h"
#include "foundations/field_text.h"
#include "radio/memory_check.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {

// A channel's differences on lines of 80 columns at most, broken after "; " or a blank, the
// lines after the first indented.
std::vector<std::string> wrappedLines(const std::string& text) {
  constexpr std::size_t kWidth = kColumns;
  constexpr std::size_t kShortestFirstPart = 20;  // a "; " nearer the start breaks nothing
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > kWidth) {
    std::size_t cut = rest.rfind("; ", kWidth - 2);
    cut = cut == std::string::npos || cut < kShortestFirstPart ? rest.rfind(' ', kWidth - 1)
                                                               : cut + 1;
    if (cut == std::string::npos || cut == 0) cut = kWidth;
    lines.push_back(rest.substr(0, cut));
    rest = "    " + trimLeft(rest.substr(cut));
  }
  lines.push_back(rest);
  return lines;
}

// "P)rinter or C)onsole ?", as the listing asks: the differences a page at a time on the
// screen, or on the printer.
void showDifferences(SessionWithScreen& s, const std::vector<std::string>& differing) {
  Ui& ui = s.ui;
  const char where = askKeyAt(ui, {ui.form.promptRow, ui.form.promptColumn}, true,
                              "P)rinter or C)onsole ?", "PpCc\x1b");
  std::vector<std::string> lines;
  for (const std::string& d : differing)
    for (std::string& line : wrappedLines(d)) lines.push_back(std::move(line));
  if (where == 'C') {
    if (pageLines(ui, lines))
      askKeyAt(ui, {kBottomRow, kCentred}, false,
               " " + std::to_string(differing.size()) +
                   (differing.size() == 1 ? " channel differs" : " channels differ") +
                   ".  Press spacebar",
               " ");
    leaveListing(ui);
  } else if (where == 'P') {
    printAt(ui, ui.form.promptRow, ui.form.promptColumn, "Printing the check");
    clearToPromptEnd(ui);
    ui.present();
    const auto printer = s.openPrinter();
    printer->write("PARAGON memory check: " + trimRight(s.store.file.fileName) +
                   " against the radio\r\n\r\n");
    for (const std::string& line : lines) printer->write(line + "\r\n");
    printer->write("\x0c");
    printer->close();
  }
}

std::string fileName(const SessionWithScreen& s) { return trimRight(s.store.file.fileName); }

// Runs a check with `what` on the prompt line and the progress row below, and hands the
// prompt line back when it ends.
template <typename Engine>
auto runCheck(SessionWithScreen& s, const StatusView& view, const char* what, Engine engine) {
  Ui& ui = s.ui;
  printAt(ui, ui.form.promptRow, ui.form.promptColumn, what);
  clearToPromptEnd(ui);
  ProgressOnScreen screen(ui, view);
  auto report = engine(s, screen);
  clearProgress(ui);
  restPromptLine(ui);
  return report;
}

}  // namespace

void verifyRadioMemories(SessionWithScreen& s, const StatusView& view) {
  const VerifyReport report = runCheck(s, view, "Verifying memory channels", verifyMemories);
  if (!report.differing.empty()) {
    showDifferences(s, differenceLines(report));
    restPromptLine(s.ui);
  }
  showNotice(s.ui, verifyWords(report, fileName(s)));
}

void updateRadioMemories(SessionWithScreen& s, const StatusView& view) {
  const UpdateReport report = runCheck(s, view, "Updating memory channels", updateMemories);
  showNotice(s.ui, updateWords(report, fileName(s)));
}

}  // namespace paragon
