#include "radio/rig_service.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/fault.h"

namespace paragon {

RigService::RigService(LineServer::EventLog log) : log_(std::move(log)) {}

namespace {

// What the radio can show: 0.1 to 29.99999 MHz, a channel byte that is a channel, and a mode
// (or TUNE).
bool plausible(const DecodedStatus& s) {
  // The dump's frequency is in tens of hertz.
  return s.frequency >= kLowestHz / 10 && s.frequency <= kHighestShownHz / 10 &&
         s.channel != kUnreadableChannel && (s.mode || s.tuning);
}

}  // namespace

void RigService::publish(const DecodedStatus* status) {
  std::deque<Waiting> failed;
  bool sayImplausible = false;
  RadioView seen;
  {
    MutexLock lock(mutex_);
    if (status && !plausible(*status)) {
      sayImplausible = !std::exchange(saidImplausible_, true);
      status = nullptr;
    } else if (status) {
      saidImplausible_ = false;
    }
    view_.known = status != nullptr;
    if (status) {
      view_.take(*status);
      everKnown_ = true;
    } else if (!everKnown_) {
      failed = std::exchange(waiting_, {});
    }
    if (watcher_) seen = view_;
  }
  if (watcher_) watcher_(seen);
  if (sayImplausible && log_)
    log_("a status outside the radio's ranges was read (line noise?): not served");
  for (const Waiting& w : failed) w.answer(kSetTimedOut);
}

std::size_t RigService::waitingSets() {
  MutexLock lock(mutex_);
  return waiting_.size();
}

RadioView RigService::view() {
  MutexLock lock(mutex_);
  return view_;
}

std::deque<RigService::Waiting> RigService::takeWaiting() {
  MutexLock lock(mutex_);
  return std::exchange(waiting_, {});
}

void RigService::setReady(bool ready) {
  {
    MutexLock lock(mutex_);
    ready_ = ready;
    if (ready) return;
  }
  for (const Waiting& w : takeWaiting()) w.answer(kSetBusy);
}

void RigService::carryOutNextSet(const std::function<int(const RadioSet&)>& carryOut) {
  wake_.clear();
  Waiting w;
  {
    MutexLock lock(mutex_);
    if (waiting_.empty()) return;
    w = std::move(waiting_.front());
    waiting_.pop_front();
    if (!waiting_.empty()) wake_.signal();  // the next waits for the program's next look
  }
  try {
    w.answer(carryOut(w.set));
  } catch (const Fault& f) {
    w.answer(f.code() == errc::kDeviceTimeout ? kSetTimedOut : kSetLineFailed);
    for (const Waiting& behind : takeWaiting()) behind.answer(kSetBusy);
    throw;
  }
}

std::optional<int> RigService::submitSet(SetOwner owner, const RadioSet& set, SetAnswer answer,
                                         std::size_t most) {
  std::vector<SetAnswer> replaced;
  std::optional<int> refused;
  {
    MutexLock lock(mutex_);
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      if (it->owner == owner && replacesSet(set, it->set)) {
        replaced.push_back(std::move(it->answer));
        it = waiting_.erase(it);
      } else {
        ++it;
      }
    }
    const auto waiting = static_cast<std::size_t>(std::count_if(
        waiting_.begin(), waiting_.end(), [&owner](const Waiting& w) { return w.owner == owner; }));
    if (waiting >= most) refused = kSetTooMany;
  }
  // Answered outside the lock: an answer may send, and a send may take another lock.
  for (const SetAnswer& a : replaced) a(kSetReplaced);
  if (refused) return refused;
  return submitSet(owner, set, std::move(answer));
}

std::optional<int> RigService::submitSet(SetOwner owner, const RadioSet& set, SetAnswer answer) {
  MutexLock lock(mutex_);
  // A radio that is not answering cannot be given anything; one that answers but is in the
  // operator's hands is busy. Before the first status, a set waits for it.
  if (everKnown_ && !view_.known) return kSetTimedOut;
  if (everKnown_ && !ready_) return kSetBusy;
  waiting_.push_back({owner, set, std::move(answer)});
  wake_.signal();
  return std::nullopt;
}

void RigService::runJobs(bool on) {
  MutexLock lock(mutex_);
  jobsRun_ = on;
}

std::optional<std::string> RigService::submitJob(Job job) {
  MutexLock lock(mutex_);
  if (!jobsRun_) return "this program runs no transfers for a page";
  if (job_) return "another transfer runs; wait for its end";
  if (!view_.known) return "the radio is not answering";
  job_ = std::move(job);
  wake_.signal();
  return std::nullopt;
}

bool RigService::jobHeld() {
  const MutexLock hold(mutex_);
  return job_.has_value();
}

bool RigService::runWaitingJob(RadioSession& s) {
  Job job;
  {
    // The job stays in its place while it runs: no other is taken meanwhile.
    MutexLock lock(mutex_);
    if (!job_) return false;
    job = *job_;
  }
  const auto ended = [this] {
    MutexLock lock(mutex_);
    job_.reset();
  };
  setReady(false);  // the sets that wait, and those that come meanwhile, are busy
  try {
    job(s);
  } catch (...) {
    ended();
    throw;
  }
  ended();
  setReady(true);
  return true;
}

void RigService::dropSetsOf(SetOwner owner) {
  MutexLock lock(mutex_);
  std::erase_if(waiting_, [owner](const Waiting& w) { return w.owner == owner; });
}

void RigService::dropSetsOf(SetOwner::Server server) {
  MutexLock lock(mutex_);
  std::erase_if(waiting_, [server](const Waiting& w) { return w.owner.server == server; });
}

}  // namespace paragon
