#pragma once
// What a long transfer tells the operator beside the progress text on the prompt line: how far
// it is and about how long the rest takes, on the first row of the message area, and Esc to
// stop it cleanly between two channels.
#include <string>

#include "dialogs/session_screen.h"
#include "radio/transfer_observer.h"
#include "radio/transfer_time.h"
#include "screen/ui.h"

namespace paragon {

// "record 5 of 21 · about 1:40 left · Esc stops after this record".
std::string progressText(const std::string& unit, int number, int total, double secondsLeft);
// The channels counted from 00 as the radio counts them, and how many of the 62 that makes:
// "channel 17 · 18 of 62 · about 1:40 left · Esc stops after this channel".
std::string channelProgressText(int channel, double secondsLeft);
void showProgress(Ui& ui, const std::string& text);
void clearProgress(Ui& ui);

// True when the operator pressed Esc since the last channel or record (`unit`) and answers Y
// to "Stop after this channel Y/N?"; other keys typed meanwhile stay for after the transfer.
bool stopRequested(Ui& ui, const std::string& unit);
bool stopRequested(Ui& ui, TransferUnit unit);

// The closing words of a transfer, whole: a notice on the message area's free rows where they
// fit, else a page of the listing's area read to its end ("Press spacebar").
void showClosingWords(Ui& ui, const std::string& words);

// A transfer on the screen of the program that runs it: each status shown in the program's
// way (`view`) with what the line had to tell, the progress row, and Esc between two steps.
// The dialogs add the prompt line's texts of their own.
class ProgressOnScreen : public TransferObserver {
 public:
  ProgressOnScreen(Ui& ui, StatusView view) : ui_(ui), view_(std::move(view)) {}
  void statusRead(const std::string& lineNotice) override;
  bool stopAsked(TransferUnit unit) override { return stopRequested(ui_, unit); }
  void channelBegun(int channel, double secondsLeft) override;
  void recordBegun(int number, int total, double secondsLeft) override;
  void snapshotBegun(int number, int total, double secondsLeft) override;
  void lastStepDone() override { clearProgress(ui_); }

 protected:
  Ui& ui_;

 private:
  StatusView view_;
};

}  // namespace paragon
