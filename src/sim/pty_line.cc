/*
 * Opens a pseudo-terminal pair as a raw 1200-baud line and, when a link name is given, points that
 * link at the slave's path. The master is non-blocking, so a read with nothing waiting returns at
 * once. replug closes both ends and repeats open, which moves the same link to the new pair.
 */
#include "sim/pty_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace paragon::sim {

PtyLine::PtyLine(std::string link) : link_(std::move(link)) { open(); }

PtyLine::~PtyLine() {
  close();
  removeLink();
}

void PtyLine::open() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
  slavePath_ = ptsname(master_);
  termios t{};
  tcgetattr(master_, &t);
  cfmakeraw(&t);
  cfsetispeed(&t, B1200);
  cfsetospeed(&t, B1200);
  tcsetattr(master_, TCSANOW, &t);
  slaveHold_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  if (!link_.empty()) {
    // symlink fails on an existing name, so a leftover is removed first; rename then replaces the
    // old link in one step.
    const std::string tmp = link_ + ".new";
    ::unlink(tmp.c_str());
    if (symlink(slavePath_.c_str(), tmp.c_str()) != 0 || rename(tmp.c_str(), link_.c_str()) != 0)
      throw std::runtime_error("cannot make the link " + link_ + ": " + std::strerror(errno));
  }
}

void PtyLine::close() {
  if (slaveHold_ >= 0) ::close(slaveHold_);
  if (master_ >= 0) ::close(master_);
  slaveHold_ = master_ = -1;
}

void PtyLine::replug() {
  close();
  open();
}

void PtyLine::removeLink() {
  if (!link_.empty()) ::unlink(link_.c_str());
}

}  // namespace paragon::sim
