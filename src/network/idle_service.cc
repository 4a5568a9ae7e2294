#include "network/idle_service.h"

#include <algorithm>

#include "radio/radio_sets.h"
#include "radio/rig_service.h"

namespace paragon {
namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;
// A wait of the seconds left ends that close to the period's end (sums of seconds round).
constexpr double kSlack = 1e-6;

// Seconds since `start` on a clock that wraps at midnight.
double since(Clock& clock, double start) {
  const double d = clock.secondsSinceMidnight() - start;
  // From 86390 to 5 the difference is -86385, and adding 86400 gives 15 seconds.
  return d < 0 ? d + kSecondsPerDay : d;
}

class ReadyWhileAlive {
 public:
  explicit ReadyWhileAlive(RigService* rig) : rig_(rig) {
    if (rig_) rig_->setReady(true);
  }
  // Runs when a Fault leaves the loop too, so the service does not stay ready with nobody serving
  // it.
  ~ReadyWhileAlive() {
    if (rig_) rig_->setReady(false);
  }
  ReadyWhileAlive(const ReadyWhileAlive&) = delete;
  ReadyWhileAlive& operator=(const ReadyWhileAlive&) = delete;

 private:
  RigService* rig_;
};

}  // namespace

void serveWhileIdle(RadioSession& s, const IdleWork& work, const IdleWait& wait) {
  if (!work.rig && work.pollSeconds <= 0) return;
  Clock& clock = s.clock;
  const ReadyWhileAlive ready(work.rig);
  double last = clock.secondsSinceMidnight();  // the last status read
  const Wakeup* wake = work.rig ? &work.rig->wakeup() : nullptr;
  for (;;) {
    // Watched, a dump soon follows the last one read.
    const double period = work.pollSeconds > 0 && work.watched && work.watched()
                              ? std::min(work.pollSeconds, work.watchedSeconds)
                              : work.pollSeconds;
    const double left = work.pollSeconds > 0 ? std::max(0.0, period - since(clock, last)) : -1;
    if (wait(left, wake)) return;
    if (wake && wake->wait(0)) {
      work.rig->runWaitingJob(s);
      work.rig->carryOutNextSet(
          [&](const RadioSet& set) { return carryOutSet(s, set, work.refresh); });
      last = clock.secondsSinceMidnight();
    } else if (work.pollSeconds > 0 && since(clock, last) + kSlack >= period) {
      (work.poll ? work.poll : work.refresh)();
      last = clock.secondsSinceMidnight();
    }
  }
}

}  // namespace paragon
