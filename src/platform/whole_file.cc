#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/fault.h"
#include "platform/owned_fd.h"
#include "platform/record_file.h"

namespace paragon {
namespace {

// Writes all of `bytes`; the errno of a failure, 0 when all went.
int writeAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

void writeOutputFile(const std::filesystem::path& path, std::string_view bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return writeWholeFile(path, bytes);
  OwnedFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd) throwErrno(errno, path.string());
  if (const int err = writeAll(fd.get(), bytes)) throwErrno(err, path.string());
  if (const int err = fd.reset()) throwErrno(err, path.string());
}

void writeStandardOutput(std::string_view bytes) {
  // A reader that went away is a failed write, never a signal that ends the program unheard.
  std::signal(SIGPIPE, SIG_IGN);
  if (const int err = writeAll(STDOUT_FILENO, bytes))
    throwErrno(err, "standard output",
               err == EPIPE ? "the program reading the output ended before it took it all" : "");
}

std::string readWholeFile(const std::filesystem::path& path, std::size_t limit) {
  OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) throwErrno(errno, path.string());
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throwErrno(errno, path.string());
  if (S_ISDIR(st.st_mode)) throwErrno(EISDIR, path.string());
  std::string bytes;
  char buffer[65536];
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
    const ssize_t n = ::read(fd.get(), buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throwErrno(errno, path.string());
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::string readPlainFile(const std::filesystem::path& path, std::size_t most) {
  const std::string name = path.filename().string();
  // O_NOFOLLOW: a link at the name is refused, not followed; O_NONBLOCK: a FIFO is not waited on.
  OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!fd && errno == ELOOP)
    throw Fault(errc::kBadFileMode, path.string(),
                name + " is a link: only a plain file is read here");
  if (!fd) throwErrno(errno, path.string());
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throwErrno(errno, path.string());
  if (!S_ISREG(st.st_mode))
    throw Fault(errc::kBadFileMode, path.string(),
                name + " is not a plain file (a folder, a FIFO or a device): it is not read");
  const auto tooLarge = [&](unsigned long long size) {
    throw Fault(errc::kBadFileMode, path.string(),
                name + " is " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(most) + " it can be: it is not read");
  };
  if (static_cast<unsigned long long>(st.st_size) > most)
    tooLarge(static_cast<unsigned long long>(st.st_size));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throwErrno(errno, path.string());
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > most) tooLarge(bytes.size());  // it grew as it was read
  }
  return bytes;
}

std::string fileStamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "none";
  return std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_size);
}

int fileMode(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return static_cast<int>(st.st_mode & 07777);
  if (errno == ENOENT) return -1;
  throwErrno(errno, path.string());
}

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) throwErrno(errno, path.string());
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd_);
    throwErrno(err, path.string());
  }
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with it
}

void writeWholeFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  const std::filesystem::path folder = path.parent_path();
  // mkstemp creates the file exclusively: it never opens a file or a link that is already there.
  std::string tmp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  OwnedFd fd(::mkostemp(tmp.data(), O_CLOEXEC));
  if (!fd) throwErrno(errno, path.string());
  int err = ::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0 ? errno : 0;
  if (!err) err = writeAll(fd.get(), bytes);
  if (!err && ::fsync(fd.get()) != 0) err = errno;
  const int closeErr = fd.reset();
  if (!err) err = closeErr;
  // rename() replaces the name itself: a link standing at the name is replaced, not followed.
  if (!err && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    throwErrno(err, path.string());
  }
  syncFolder(folder);
}

}  // namespace paragon
