#include "platform/termios_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/environment.h"
#include "platform/fault.h"
#include "platform/terminal_guard.h"

namespace paragon {

std::string radioPortPath() {
  const char* env = environmentValue("PARAGON_PORT");
  return env && *env ? std::string(env) : std::string("/dev/ttyS0");
}

namespace {

std::string errnoHint(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "you may not use this port: add your user to the port's group, usually dialout "
             "(sudo usermod -aG dialout $USER), then log in again";
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return "no such serial device: connect the radio, or set PARAGON_PORT to its device, "
             "for example /dev/ttyUSB0 or a /dev/serial/by-id/ name";
    case EBUSY: return "another program is using the port; close it first";
    default: return "check the radio's serial connection and PARAGON_PORT";
  }
}

// A settings file (a service's EnvironmentFile) keeps a comment after the value as part of it.
std::string openHint(int err, const std::string& path) {
  if (path.find('#') == std::string::npos) return errnoHint(err);
  return errnoHint(err) +
         "; a \"#\" is no comment after a value: put the comment on a line of "
         "its own";
}

}  // namespace

TermiosSerialPort::TermiosSerialPort(std::string path) : path_(std::move(path)) {
  fd_ = OwnedFd(::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd_) {
    const int err = errno;
    throwErrno(err, path_, openHint(err, path_));
  }
  if (ioctl(fd_.get(), TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
    const int err = errno;
    throwErrno(err, path_, openHint(err, path_));
  }
  // The exclusive-open flag does not bind root; an advisory lock, as other serial tools on
  // Linux take, keeps a second program off the port whoever runs it.
  if (flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    const int err = errno == EWOULDBLOCK ? EBUSY : errno;
    throwErrno(err, path_, openHint(err, path_));
  }
  termios t{};
  if (tcgetattr(fd_.get(), &t) != 0) {
    throw Fault(errc::kDeviceUnavailable, path_, "this is not a serial port; set PARAGON_PORT");
  }
  cfmakeraw(&t);
  cfsetispeed(&t, B1200);
  cfsetospeed(&t, B1200);
  t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (tcsetattr(fd_.get(), TCSANOW, &t) != 0) {
    const int err = errno;
    throwErrno(err, path_, openHint(err, path_));
  }
  int rts = TIOCM_RTS;
  ioctl(fd_.get(), TIOCMBIC, &rts);  // a pseudo-terminal has no modem lines; that is fine
}

TermiosSerialPort::~TermiosSerialPort() {
  if (fd_) ioctl(fd_.get(), TIOCNXCL);
}

void TermiosSerialPort::lineFailed(int err) {
  if (err == EIO || err == ENXIO || err == ENODEV || err == EPIPE || err == 0)
    throw Fault(errc::kDeviceIoError, path_,
                "the serial line dropped; check the cable and adapter");
  throwErrno(err, path_);
}

void TermiosSerialPort::write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      checkForStop();
      continue;
    }
    if (n < 0 && errno == EAGAIN) {  // the output queue is full: wait until it drains
      pollfd p{fd_.get(), POLLOUT, 0};
      if (::poll(&p, 1, 2000) == 0)
        throw Fault(errc::kDeviceTimeout, path_, "the port does not take output");
      if (p.revents & (POLLHUP | POLLERR)) lineFailed(EIO);
      continue;
    }
    lineFailed(n < 0 ? errno : EIO);
  }
}

std::optional<std::uint8_t> TermiosSerialPort::readByte(double timeoutSeconds) {
  for (;;) {
    std::uint8_t b = 0;
    const ssize_t n = ::read(fd_.get(), &b, 1);
    if (n == 1) return b;
    if (n == 0) lineFailed(0);  // end of file on a tty: the other side hung up
    if (errno == EINTR) {
      checkForStop();
      continue;
    }
    if (errno != EAGAIN) lineFailed(errno);
    pollfd p{fd_.get(), POLLIN, 0};
    const int ms = static_cast<int>(std::ceil(timeoutSeconds * 1000));
    const int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) {
      checkForStop();
      continue;
    }
    if (r == 0) return std::nullopt;
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN)) lineFailed(EIO);
    // POLLIN: the next read takes it. (The timeout restarts, which only matters for a line
    // that keeps waking us without data, and that is caught as a hang-up above.)
  }
}

void TermiosSerialPort::discardInput() {
  tcflush(fd_.get(), TCIFLUSH);
  std::uint8_t buf[256];
  while (::read(fd_.get(), buf, sizeof buf) > 0) {
  }
}

}  // namespace paragon
