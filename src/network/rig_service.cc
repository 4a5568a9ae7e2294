#include "network/rig_service.h"

#include <utility>

#include "platform/fault.h"

namespace paragon {

RigService::RigService(const ListenAddress& address, LineServer::EventLog log, bool vfoMode)
    : log_(log),
      vfoMode_(vfoMode),
      host_(address.host.empty() ? "127.0.0.1" : address.host),
      server_(std::make_unique<LineServer>(
          address, [this](LineServer::ClientId c, std::string_view l) { return onLine(c, l); },
          std::move(log), rig::sameKindOfSet, [this](LineServer::ClientId c) { onGone(c); })) {}

void RigService::onGone(LineServer::ClientId client) {
  connections_.erase(client);
  // Its sets that wait are typed for nobody: dropped. One being typed finishes (no half entry
  // is left in the radio); its answer goes nowhere.
  MutexLock lock(mutex_);
  std::erase_if(waiting_, [client](const Waiting& w) { return w.client == client; });
}

namespace {

// What the radio can show: 0.1 to 29.99999 MHz, a channel byte that is a channel, and a mode
// (or TUNE).
bool plausible(const DecodedStatus& s) {
  constexpr long kLowest = 10000, kHighest = 2999999;  // tens of hertz
  return s.frequency >= kLowest && s.frequency <= kHighest && s.channel != kUnreadableChannel &&
         (s.mode || s.tuning);
}

}  // namespace

void RigService::publish(const DecodedStatus* status) {
  std::deque<Waiting> failed;
  bool sayImplausible = false;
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
  }
  if (sayImplausible && log_)
    log_("a status outside the radio's ranges was read (line noise?): not served");
  for (const Waiting& w : failed)
    server_->answer(w.client, rig::setAnswer(w.request, rig::kTimedOut));
}

std::size_t RigService::waitingSets() {
  MutexLock lock(mutex_);
  return waiting_.size();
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
  for (const Waiting& w : takeWaiting())
    server_->answer(w.client, rig::setAnswer(w.request, rig::kBusy));
}

void RigService::carryOutNextSet(const std::function<int(const rig::RadioSet&)>& carryOut) {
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
    server_->answer(w.client, rig::setAnswer(w.request, carryOut(w.set)));
  } catch (const Fault& f) {
    const int code = f.code() == errc::kDeviceTimeout ? rig::kTimedOut : rig::kIoError;
    server_->answer(w.client, rig::setAnswer(w.request, code));
    for (const Waiting& behind : takeWaiting())
      server_->answer(behind.client, rig::setAnswer(behind.request, rig::kBusy));
    throw;
  }
}

LineServer::Reply RigService::onLine(LineServer::ClientId client, std::string_view line) {
  const std::vector<rig::Request> requests = rig::parseRequests(line);
  if (requests.empty()) return {};  // an empty line asks nothing
  const auto [at, fresh] = connections_.try_emplace(client);
  rig::ConnectionState& connection = at->second;
  if (fresh) connection.vfoMode = vfoMode_;
  MutexLock lock(mutex_);
  if (requests.size() > 1) {  // reads written together: answered one after the other
    std::string text;
    for (const rig::Request& r : requests) text += rig::handleRequest(r, view_, &connection).text;
    return {LineServer::Reply::Kind::Answer, std::move(text)};
  }
  const auto request = requests.begin();
  rig::Outcome outcome = rig::handleRequest(*request, view_, &connection);
  switch (outcome.kind) {
    case rig::Outcome::Kind::Close: return {LineServer::Reply::Kind::Close, {}};
    case rig::Outcome::Kind::Answer:
      return {LineServer::Reply::Kind::Answer, std::move(outcome.text)};
    case rig::Outcome::Kind::CarryOut: break;
  }
  // A radio that is not answering cannot be given anything; one that answers but is in the
  // operator's hands is busy. Before the first status, a set waits for it.
  if (everKnown_ && !view_.known)
    return {LineServer::Reply::Kind::Answer, rig::setAnswer(*request, rig::kTimedOut)};
  if (everKnown_ && !ready_)
    return {LineServer::Reply::Kind::Answer, rig::setAnswer(*request, rig::kBusy)};
  waiting_.push_back({client, *request, outcome.set});
  wake_.signal();
  return {LineServer::Reply::Kind::Later, {}};
}

}  // namespace paragon
