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

}  // namespace paragon
