#include "platform/tcp_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "platform/fault.h"

namespace paragon {
namespace {

constexpr double kWriteSeconds = 5;

// Waits for `events` on `fd` or the stop: the events that came, 0 on the time or the stop.
short waitFor(int fd, short events, double seconds, const Wakeup& stop) {
  pollfd fds[2] = {{fd, events, 0}, {stop.fd(), POLLIN, 0}};
  const int n = ::poll(fds, 2, pollMilliseconds(seconds));
  if (n <= 0 || (fds[1].revents & POLLIN)) return 0;
  return fds[0].revents;
}

}  // namespace

TcpConnection::TcpConnection(const std::string& host, int port, double seconds, const Wakeup& stop)
    : name_(host + ":" + std::to_string(port)), stop_(stop) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int err = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
      err != 0)
    throw Fault(errc::kDeviceUnavailable, name_ + ": " + gai_strerror(err));
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
  std::string why = "no address";
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (const addrinfo* a = found; a; a = a->ai_next) {
    OwnedFd fd(
        ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (!fd) throwErrno(errno, name_);
    if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        why = systemMessage(errno);
        continue;
      }
      const double left =
          std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
      if (waitFor(fd.get(), POLLOUT, left > 0 ? left : 0, stop_) == 0) {
        why = "no answer within " + std::to_string(static_cast<int>(seconds)) + " s";
        continue;
      }
      int err = 0;
      socklen_t length = sizeof err;
      ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &length);
      if (err != 0) {
        why = systemMessage(err);
        continue;
      }
    }
    fd_ = std::move(fd);
    return;
  }
  throw Fault(errc::kDeviceUnavailable, name_ + ": " + why);
}

std::optional<std::string> TcpConnection::read(double seconds) {
  const short ready = waitFor(fd_.get(), POLLIN, seconds, stop_);
  if (ready == 0) return std::string();
  char buffer[4096];
  const ssize_t n = ::recv(fd_.get(), buffer, sizeof buffer, 0);
  if (n == 0) return std::nullopt;
  if (n < 0) {
    if (errno == EAGAIN || errno == EINTR) return std::string();
    throw Fault(errc::kDeviceIoError, name_ + ": " + systemMessage(errno));
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

void TcpConnection::write(std::string_view bytes) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWriteSeconds);
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      throw Fault(errc::kDeviceIoError, name_ + ": " + systemMessage(errno));
    const double left =
        std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0 || waitFor(fd_.get(), POLLOUT, left, stop_) == 0)
      throw Fault(errc::kDeviceTimeout, name_ + ": the server takes nothing");
  }
}

}  // namespace paragon
