#include "platform/wakeup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace paragon {

Wakeup::Wakeup() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (!fd_) throw std::runtime_error("cannot make an event descriptor");
}

void Wakeup::signal() const {
  const std::uint64_t one = 1;
  // A counter already at its limit is still raised: nothing to do when the write fails.
  [[maybe_unused]] const auto n = ::write(fd_.get(), &one, sizeof one);
}

void Wakeup::clear() const {
  std::uint64_t value = 0;
  [[maybe_unused]] const auto n = ::read(fd_.get(), &value, sizeof value);
}

bool Wakeup::wait(double seconds, const Wakeup* also) const {
  pollfd p[2] = {{fd_.get(), POLLIN, 0}, {also ? also->fd() : -1, POLLIN, 0}};
  const int r = ::poll(p, also ? 2 : 1, pollMilliseconds(seconds));
  return r > 0 && (p[0].revents & POLLIN);
}

int pollMilliseconds(double seconds) {
  if (seconds < 0) return -1;
  const double ms = std::ceil(seconds * 1000.0);
  return ms > 1e9 ? 1000000000 : static_cast<int>(ms);
}

}  // namespace paragon
