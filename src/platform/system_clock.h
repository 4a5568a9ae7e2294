#pragma once
#include "platform/interfaces.h"

namespace paragon {

// The host's local time of day.
class SystemClock : public Clock {
 public:
  double secondsSinceMidnight() override;
  void sleep(double seconds) override;
  Date today() override;
};

// A monotonic clock in seconds, for the waits of the services' own threads.
double steadySeconds();
// The time of day as milliseconds since the epoch (to the microsecond), which the frames and the
// spots carry.
double epochMs();

}  // namespace paragon
