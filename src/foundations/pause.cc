#include "foundations/pause.h"

#include <algorithm>

namespace paragon {
namespace {

constexpr float kLastTarget = 86399.9f;  // held as 86399.8984375
constexpr double kMinimumNap = 0.001;

}  // namespace

void waitSeconds(Clock& clock, float seconds) {
  float now = clock.secondsSinceMidnight();
  float target = now + seconds;
  if (target > kLastTarget) {
    target = target - 86400.0f;
    while ((now = clock.secondsSinceMidnight()) > 1.0f)
      clock.sleep(std::max(86400.0 - now, kMinimumNap));
  }
  float last = now;
  while ((now = clock.secondsSinceMidnight()) < target) {
    // A reading far below the last one means midnight passed while asleep: the target, a
    // moment before midnight, has gone by, and waiting on would take a whole day.
    if (now + 1.0f < last) return;
    last = now;
    clock.sleep(std::max(static_cast<double>(target - now), kMinimumNap));
  }
}

}  // namespace paragon
