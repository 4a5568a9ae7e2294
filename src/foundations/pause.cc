#include "foundations/pause.h"

#include <algorithm>

namespace paragon {
namespace {

constexpr double kLastTarget =
    86399.8984375;  // 86399.9 as the single-precision value it always was
constexpr double kMinimumNap = 0.001;

}  // namespace

// The target is kept in double precision: in single precision a pause of 0.05 s rounds to
// whole steps of the clock's float value (3.9 ms by day, 7.8 ms in the evening), and every
// pause between two command characters would run up to 9 % long.
void waitSeconds(Clock& clock, float seconds) {
  double now = clock.secondsSinceMidnight();
  double target = now + static_cast<double>(seconds);
  if (target > kLastTarget) {
    target -= 86400.0;
    while ((now = clock.secondsSinceMidnight()) > 1.0)
      clock.sleep(std::max(86400.0 - now, kMinimumNap));
  }
  double last = now;
  while ((now = clock.secondsSinceMidnight()) < target) {
    // A reading far below the last one means midnight passed while asleep: the target, a
    // moment before midnight, has gone by, and waiting on would take a whole day.
    if (now + 1.0 < last) return;
    last = now;
    clock.sleep(std::max(target - now, kMinimumNap));
  }
}

}  // namespace paragon
