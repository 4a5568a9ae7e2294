#pragma once
// The station's open pages, each a WebSocket with its session: what every room sends to them
// goes through here, under one lock, since the radio's state comes on the program's thread.
//
// Threads: the HTTP server's thread adds, finds and removes pages; any thread sends.
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http_server.h"
#include "platform/thread_annotations.h"
#include "web/web_sessions.h"

namespace paragon::web {

struct Page {
  std::shared_ptr<WebSocket> socket;
  std::string token;  // its session's
  Session session;    // as last looked at (the HTTP thread's)
  // Whether it is sent the receive audio: set by its messages, read by the audio's thread.
  std::atomic<bool> listening{false};
};

class StationPages {
 public:
  // A page opened, first sent what `welcome` sends (given the last state), before any other
  // message; false once the station is ending (the page is not taken).
  bool add(PageId id, std::shared_ptr<Page> page,
           const std::function<void(const std::string& lastState)>& welcome) EXCLUDES(mutex_);
  void remove(PageId id) EXCLUDES(mutex_);
  std::shared_ptr<Page> find(PageId id) EXCLUDES(mutex_);
  std::size_t ofUser(const std::string& user) EXCLUDES(mutex_);
  // The pages for which `which` holds.
  std::vector<std::pair<PageId, std::shared_ptr<Page>>> where(
      const std::function<bool(const Page&)>& which) EXCLUDES(mutex_);
  void sendAll(const SocketMessage& message) EXCLUDES(mutex_);
  // Each page its own message.
  void sendEach(const std::function<SocketMessage(PageId)>& message) EXCLUDES(mutex_);
  // The radio's state, to every page and kept for a page that opens (empty before any).
  void show(std::string state) EXCLUDES(mutex_);
  std::string lastState() EXCLUDES(mutex_);
  // The station ends: every page is let go, and none is taken after.
  void close() EXCLUDES(mutex_);

 private:
  Mutex mutex_;
  std::map<PageId, std::shared_ptr<Page>> pages_ GUARDED_BY(mutex_);
  std::string lastState_ GUARDED_BY(mutex_);
  bool closing_ GUARDED_BY(mutex_) = false;
};

// A message of which a page behind needs only the newest: the radio's state, who holds control,
// a transfer's progress.
SocketMessage latest(std::string text, const char* key);

}  // namespace paragon::web
