#pragma once
// What a long transfer tells the operator beside the progress text on the prompt line: how far
// it is and about how long the rest takes, on the first row of the message area, and Esc to
// stop it cleanly between two channels.
#include <string>
#include <vector>

#include "foundations/ui.h"

namespace paragon {

// A status exchange: "\" and its carriage return out, the 30 bytes of the dump back, at 1200
// baud and ten bits a byte.
inline constexpr double kStatusExchangeSeconds = 32 * 10 / 1200.0;

// The time the rest of a transfer takes: the pauses and status exchanges it still needs.
// A save steps each channel left with three keys and a status, and pauses once more for each
// channel that holds a memory (as many, for the channels left, as so far).
double saveSecondsLeft(int channelsLeft, int channelsDone, int inUseSoFar, double fastDelay);
// A load types the keys of each record left and asks for a status after each.
double loadSecondsLeft(const std::vector<int>& keysOfRecordsLeft, double fastDelay);
// An erase sends five keys a channel.
double eraseSecondsLeft(int channelsLeft, double fastDelay);

// A time as the progress row gives it: "1:05".
std::string minutesAndSeconds(double seconds);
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

}  // namespace paragon
