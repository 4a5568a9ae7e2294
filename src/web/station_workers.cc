#include "web/station_workers.h"

#include <utility>

#include "platform/signals_blocked.h"

namespace paragon::web {

StationWorkers::StationWorkers(std::size_t threads, std::size_t mostWaiting)
    : mostWaiting_(mostWaiting) {
  const SignalsBlocked blocked;  // signals are the program's main thread's business
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

StationWorkers::~StationWorkers() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool StationWorkers::tryRun(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (ending_ || busy_ >= threads_.size() + mostWaiting_) return false;
    ++busy_;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void StationWorkers::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // ending, with nothing taken left (those taken are finished)
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (...) {  // a job's failure is its own to say; the worker goes on
    }
    std::lock_guard lock(mutex_);
    --busy_;
  }
}

}  // namespace paragon::web
