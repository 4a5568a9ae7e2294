#pragma once
// A flag one thread (or a signal handler) raises and another sleeps on: the main thread's
// waits wake on it as they wake on a key.
#include "platform/owned_fd.h"

namespace paragon {

class Wakeup {
 public:
  Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;

  // Raises the flag; safe from any thread and from a signal handler.
  void signal() const;
  // Lowers it again.
  void clear() const;
  // The descriptor that is readable while the flag is up.
  int fd() const { return fd_.get(); }
  // Sleeps until the flag is up or `seconds` have passed (below 0: no limit, 0: only looks);
  // true when the flag is up. A signal that arrives ends the sleep early too, and so does
  // `also` when it is raised.
  bool wait(double seconds, const Wakeup* also = nullptr) const;

 private:
  OwnedFd fd_;
};

// The milliseconds of a wait of `seconds` for poll(): -1 for no limit, rounded up otherwise.
int pollMilliseconds(double seconds);

}  // namespace paragon
