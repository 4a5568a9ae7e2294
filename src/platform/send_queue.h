#pragma once
// What a WebSocket has yet to send, bounded in bytes, so that a page that reads slowly or not
// at all costs the station no more memory than the bound: of a view only its newest copy waits
// (an older one gives way to it, and it always takes its place), of a stream's frames as many as
// fit (the oldest give way), and the other messages (answers, words) until the bound, beyond
// which the page has fallen too far behind to be served.
#include <cstddef>
#include <deque>
#include <string>

namespace paragon {

struct SocketMessage {
  enum class Kind {
    Word,    // kept in order; past the bound the socket is closed
    Latest,  // only the newest of its `key` waits
    Frame,   // of a stream: dropped, oldest first, to keep within the bound
  };
  std::string bytes;
  bool binary = false;
  Kind kind = Kind::Word;
  std::string key{};  // Latest: which view it is ("state")
};

class SendQueue {
 public:
  explicit SendQueue(std::size_t mostBytes) : most_(mostBytes) {}

  // Queues `m` behind what waits, the first message (the one being written) never touched.
  // False when a word does not fit: the page is too far behind, and its socket should close.
  bool push(SocketMessage m);
  bool empty() const { return waiting_.empty(); }
  const SocketMessage& front() const { return waiting_.front(); }
  void pop();
  // Everything after the first message is let go (a close is begun).
  void keepOnlyFront();
  void clear();
  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return waiting_.size(); }
  // How many views and frames gave way since the start.
  std::size_t dropped() const { return dropped_; }

 private:
  void drop(std::size_t at);
  std::size_t most_;
  std::size_t bytes_ = 0;
  std::size_t dropped_ = 0;
  std::deque<SocketMessage> waiting_;
};

}  // namespace paragon
