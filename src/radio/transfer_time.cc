#include "radio/transfer_time.h"

#include <numeric>

namespace paragon {

double saveSecondsLeft(int channelsLeft, int channelsDone, int inUseSoFar, double fastDelay) {
  const double inUseShare = channelsDone > 0 ? static_cast<double>(inUseSoFar) / channelsDone : 0;
  return channelsLeft * (3 * fastDelay + kStatusExchangeSeconds + inUseShare * fastDelay);
}

double loadSecondsLeft(const std::vector<int>& keysOfRecordsLeft, double fastDelay) {
  const int keys = std::accumulate(keysOfRecordsLeft.begin(), keysOfRecordsLeft.end(), 0);
  // Two statuses a record: after its store, and after its tag.
  return keys * fastDelay +
         2 * static_cast<double>(keysOfRecordsLeft.size()) * kStatusExchangeSeconds;
}

double eraseSecondsLeft(int channelsLeft, int channelsDone, int inUseSoFar, double fastDelay) {
  // Each channel is shown: three keys and a status. One in use takes a store (five keys and a
  // status) and the erase (six keys and a status).
  const double inUseShare = channelsDone > 0 ? static_cast<double>(inUseSoFar) / channelsDone : 0;
  return channelsLeft * (3 * fastDelay + kStatusExchangeSeconds +
                         inUseShare * (11 * fastDelay + 2 * kStatusExchangeSeconds));
}

double verifySecondsLeft(int records, double fastDelay) {
  return records * (3 * fastDelay + kStatusExchangeSeconds);
}

}  // namespace paragon
