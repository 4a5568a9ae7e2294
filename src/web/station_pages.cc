#include "web/station_pages.h"

#include <algorithm>

namespace paragon::web {

SocketMessage latest(std::string text, const char* key) {
  return {std::move(text), false, SocketMessage::Kind::Latest, key};
}

bool StationPages::add(PageId id, std::shared_ptr<Page> page,
                       const std::function<void(const std::string& lastState)>& welcome) {
  MutexLock lock(mutex_);
  if (closing_) return false;
  welcome(lastState_);
  pages_[id] = std::move(page);
  return true;
}

void StationPages::remove(PageId id) {
  MutexLock lock(mutex_);
  pages_.erase(id);
}

std::shared_ptr<Page> StationPages::find(PageId id) {
  MutexLock lock(mutex_);
  const auto at = pages_.find(id);
  return at == pages_.end() ? nullptr : at->second;
}

std::size_t StationPages::ofUser(const std::string& user) {
  MutexLock lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(pages_.begin(), pages_.end(),
                    [&user](const auto& p) { return p.second->session.user == user; }));
}

std::vector<std::pair<PageId, std::shared_ptr<Page>>> StationPages::where(
    const std::function<bool(const Page&)>& which) {
  MutexLock lock(mutex_);
  std::vector<std::pair<PageId, std::shared_ptr<Page>>> found;
  for (const auto& [id, p] : pages_)
    if (which(*p)) found.emplace_back(id, p);
  return found;
}

void StationPages::sendAll(const SocketMessage& message) {
  MutexLock lock(mutex_);
  for (const auto& [id, p] : pages_) p->socket->send(message);
}

void StationPages::sendEach(const std::function<SocketMessage(PageId)>& message) {
  MutexLock lock(mutex_);
  for (const auto& [id, p] : pages_) p->socket->send(message(id));
}

void StationPages::show(std::string state) {
  MutexLock lock(mutex_);
  lastState_ = std::move(state);
  for (const auto& [id, p] : pages_) p->socket->send(latest(lastState_, "state"));
}

std::string StationPages::lastState() {
  MutexLock lock(mutex_);
  return lastState_;
}

void StationPages::close() {
  MutexLock lock(mutex_);
  closing_ = true;
  pages_.clear();
}

}  // namespace paragon::web
