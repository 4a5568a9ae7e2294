#include "dialogs/check_dialogs.h"

#include <vector>

#include "dialogs/listing.h"
#include "dialogs/transfer_progress.h"
#include "foundations/field_text.h"
#include "radio/memory_check.h"
#include "radio/transfer_words.h"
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

void showWhat(Ui& ui, const std::string& what) {
  printAt(ui, ui.form.promptRow, ui.form.promptColumn, what);
  clearToPromptEnd(ui);
}

// The update's progress, which asks before the first channel is sent.
class UpdateOnScreen : public ProgressOnScreen {
 public:
  UpdateOnScreen(Ui& ui, const StatusView& view, std::string what)
      : ProgressOnScreen(ui, view), what_(std::move(what)) {}
  bool sendAgreed(int channels) override {
    clearProgress(ui_);
    const std::string question =
        channels == 1 ? "1 channel differs: send it Y/N?"
                      : std::to_string(channels) + " channels differ: send them Y/N?";
    const bool agreed = confirm(ui_, true, promptPlace(ui_), question) == Answer::Yes;
    if (agreed) showWhat(ui_, what_);
    return agreed;
  }

 private:
  std::string what_;
};

// Runs a check with `what` on the prompt line and the progress row below, and hands the
// prompt line back when it ends.
template <typename Engine>
auto runCheck(SessionWithScreen& s, ProgressOnScreen& screen, const char* what, Engine engine) {
  Ui& ui = s.ui;
  showWhat(ui, what);
  auto report = engine(s, screen);
  clearProgress(ui);
  restPromptLine(ui);
  return report;
}

}  // namespace

void verifyRadioMemories(SessionWithScreen& s, const StatusView& view) {
  ProgressOnScreen screen(s.ui, view);
  const VerifyReport report = runCheck(s, screen, "Verifying memory channels", verifyMemories);
  if (!report.differing.empty()) {
    showDifferences(s, differenceLines(report));
    restPromptLine(s.ui);
  }
  showClosingWords(s.ui, verifyWords(report, fileName(s)));
}

void updateRadioMemories(SessionWithScreen& s, const StatusView& view) {
  // Asked whatever the verify flag says, as the load asks.
  const std::string question = "Update the radio from " + fileName(s) + " Y/N?";
  if (confirm(s.ui, true, promptPlace(s.ui), question) != Answer::Yes) return restPromptLine(s.ui);
  constexpr const char* kWhat = "Updating memory channels";
  UpdateOnScreen screen(s.ui, view, kWhat);
  const UpdateReport report = runCheck(s, screen, kWhat, updateMemories);
  showClosingWords(s.ui, updateWords(report, fileName(s)));
}

}  // namespace paragon
