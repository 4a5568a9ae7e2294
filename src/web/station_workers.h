#pragma once
// Threads beside the HTTP server's for the work that must not hold every page up: a login's
// Argon2id check, which takes tens of milliseconds and much memory on purpose, and the memory
// files' reads and saves (a disk may be slow). A fixed number of threads, each taking one job at
// a time, and at most `mostWaiting` jobs waiting for them; a job beyond is refused at once, not
// queued, so that a flood cannot pile up behind them.
//
// Threads: the owner's thread makes and destroys it; tryRun from any thread; the jobs run on the
// workers.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace paragon::web {

class StationWorkers {
 public:
  explicit StationWorkers(std::size_t threads, std::size_t mostWaiting = 0);
  // The jobs in hand are finished; nothing more is taken.
  ~StationWorkers();
  StationWorkers(const StationWorkers&) = delete;
  StationWorkers& operator=(const StationWorkers&) = delete;

  // Runs `job` on a worker, now or after those waiting; false when as many wait already.
  bool tryRun(std::function<void()> job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;  // taken, for a worker that is about to start it
  std::size_t busy_ = 0;                    // jobs taken and not yet finished
  const std::size_t mostWaiting_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace paragon::web
