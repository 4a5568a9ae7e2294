#include "platform/send_queue.h"

#include <utility>

namespace paragon {

void SendQueue::drop(std::size_t at) {
  bytes_ -= waiting_[at].bytes.size();
  waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(at));
  ++dropped_;
}

bool SendQueue::push(SocketMessage m) {
  using Kind = SocketMessage::Kind;
  // The first waits on the wire (index 0); the others may give way.
  if (m.kind == Kind::Latest) {
    for (std::size_t at = 1; at < waiting_.size(); ++at)
      if (waiting_[at].kind == Kind::Latest && waiting_[at].key == m.key) {
        drop(at);
        break;
      }
  }
  // Frames give way, oldest first, to whatever comes while the queue is full.
  for (std::size_t at = 1; bytes_ + m.bytes.size() > most_ && at < waiting_.size();) {
    if (waiting_[at].kind == Kind::Frame)
      drop(at);
    else
      ++at;
  }
  // A view always takes its place (there are only so many views); a frame that does not fit
  // is dropped; a word that does not fit means a page too far behind.
  if (bytes_ + m.bytes.size() > most_ && !waiting_.empty() && m.kind != Kind::Latest) {
    if (m.kind == Kind::Word) return false;
    ++dropped_;
    return true;
  }
  bytes_ += m.bytes.size();
  waiting_.push_back(std::move(m));
  return true;
}

void SendQueue::pop() {
  bytes_ -= waiting_.front().bytes.size();
  waiting_.pop_front();
}

void SendQueue::keepOnlyFront() {
  while (waiting_.size() > 1) {
    bytes_ -= waiting_.back().bytes.size();
    waiting_.pop_back();
  }
}

void SendQueue::clear() {
  waiting_.clear();
  bytes_ = 0;
}

}  // namespace paragon
