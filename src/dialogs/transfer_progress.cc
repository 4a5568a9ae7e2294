/*
 * Turns the callbacks of a running transfer into text on the message area. Each step's callback
 * builds one line from its counts and the seconds left, and showProgress writes it over the
 * previous one on the area's first row. The stop question goes on the row below, so the progress
 * stays readable while it is answered.
 */
#include "dialogs/transfer_progress.h"

#include <cmath>

#include "dialogs/listing.h"
#include "foundations/field_text.h"
#include "foundations/text_rows.h"
#include "memfile/radio_values.h"
#include "screen/screen_ops.h"

namespace paragon {

namespace {

// \xfa is the middle dot of code page 437.
std::string withTimeLeft(const std::string& where, const std::string& unit, double secondsLeft) {
  // The blank after \xfa also ends the hex escape, which would otherwise take the "a" of "about"
  // as another digit.
  return where + " \xfa about " + minutesAndSeconds(secondsLeft) +
         " left \xfa Esc stops after this " + unit;
}

}  // namespace

std::string progressText(const std::string& unit, int number, int total, double secondsLeft) {
  return withTimeLeft(unit + " " + std::to_string(number) + " of " + std::to_string(total), unit,
                      secondsLeft);
}

std::string channelProgressText(int channel, double secondsLeft) {
  return withTimeLeft("channel " + twoDigits(channel) + " \xfa " + std::to_string(channel + 1) +
                          " of " + std::to_string(kLastChannel + 1),
                      "channel", secondsLeft);
}

void showProgress(Ui& ui, const std::string& text) {
  // Padding to the full width wipes what a longer text left behind; the min keeps the unsigned
  // subtraction from wrapping when the text is wider than the row.
  printAt(ui, ui.form.messageTop, 1,
          text + std::string(kColumns - std::min<std::size_t>(kColumns, text.size()), ' '));
}

void clearProgress(Ui& ui) { printAt(ui, ui.form.messageTop, 1, std::string(kColumns, ' ')); }

bool stopRequested(Ui& ui, const std::string& unit) {
  // Without an Esc this returns at once, so asking between steps does not hold up the transfer.
  if (!ui.keyboard.takeEscape()) return false;
  return askKeyAt(ui, ui.form.messageTop + 1, 1, true, "Stop after this " + unit + " Y/N?",
                  "YyNn") == 'Y';
}

void ProgressOnScreen::statusRead(const std::string& lineNotice) {
  if (!lineNotice.empty()) showNotice(ui_, lineNotice);
  if (view_) view_();
}

void ProgressOnScreen::channelBegun(int channel, double secondsLeft) {
  showProgress(ui_, channelProgressText(channel, secondsLeft));
}

void ProgressOnScreen::recordBegun(int number, int total, double secondsLeft) {
  showProgress(ui_, progressText("record", number, total, secondsLeft));
}

void ProgressOnScreen::snapshotBegun(int number, int total, double secondsLeft) {
  showProgress(ui_, "copy: " + progressText("channel", number, total, secondsLeft));
}

void showClosingWords(Ui& ui, const std::string& words) {
  if (fitsRows(words)) return showNotice(ui, words);
  constexpr int kAllRows = 1000;
  // The key is awaited only if pageLines returns true, but leaveListing runs either way.
  if (pageLines(ui, textRows(words, kAllRows)))
    askKeyAt(ui, {kBottomRow, kCentred}, false, " Press spacebar", " ");
  leaveListing(ui);
}

bool stopRequested(Ui& ui, TransferUnit unit) {
  return stopRequested(ui, unit == TransferUnit::Channel ? "channel" : "record");
}

}  // namespace paragon
