#pragma once
// About how long the rest of a transfer takes: the pauses and status exchanges it still needs.
#include <vector>

namespace paragon {

// A status exchange: "\" and its carriage return out, the 30 bytes of the dump back, at 1200
// baud and ten bits a byte.
inline constexpr double kStatusExchangeSeconds = 32 * 10 / 1200.0;

// A save steps each channel left with three keys and a status, and pauses once more for each
// channel that holds a memory (as many, for the channels left, as so far).
double saveSecondsLeft(int channelsLeft, int channelsDone, int inUseSoFar, double fastDelay);
// A load types the keys of each record left and asks for a status after its store and after
// its tag.
double loadSecondsLeft(const std::vector<int>& keysOfRecordsLeft, double fastDelay);
// An erase shows each channel left, and stores into and erases each that holds a memory (as
// many, for the channels left, as so far).
double eraseSecondsLeft(int channelsLeft, int channelsDone, int inUseSoFar, double fastDelay);
// A check of `records` channels: each is selected and its status read.
double verifySecondsLeft(int records, double fastDelay);

}  // namespace paragon
