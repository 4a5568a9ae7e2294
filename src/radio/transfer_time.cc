#include "radio/transfer_time.h"

#include <numeric>

namespace paragon {

double saveSecondsLeft(int channelsLeft, int channelsDone, int inUseSoFar, double fastDelay) {
  const double inUseShare = channelsDone > 0 ? static_cast<double>(inUseSoFar) / channelsDone : 0;
  return channelsLeft * (3 * fastDelay + kStatusExchangeSeconds + inUseShare * fastDelay);
}

double loadSecondsLeft(const std::vector<int>& keysOfRecordsLeft, double fastDelay) {
  const int keys = std::accumulate(keysOfRecordsLeft.begin(), keysOfRecordsLeft.end(), 0);
  return keys * fastDelay + static_cast<double>(keysOfRecordsLeft.size()) * kStatusExchangeSeconds;
}

double eraseSecondsLeft(int channelsLeft, double fastDelay) {
  // Each channel: its five keys, then the status that shows whether it was kept.
  return channelsLeft * (5 * fastDelay + kStatusExchangeSeconds);
}

double verifySecondsLeft(int records, double fastDelay) {
  return records * (3 * fastDelay + kStatusExchangeSeconds);
}

}  // namespace paragon
