#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/fault.h"
#include "platform/owned_fd.h"

namespace paragon {

int OwnedFd::reset() {
  int err = 0;
  if (fd_ >= 0 && ::close(fd_) != 0) err = errno;
  fd_ = -1;
  return err;
}

namespace {

class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(OwnedFd fd, std::string subject)
      : fd_(std::move(fd)), subject_(std::move(subject)) {}

  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    std::size_t got = 0;
    while (got < out.size()) {
      const ssize_t r =
          ::pread(fd_.get(), out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) throwErrno(errno, subject_);
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    return got;
  }

  void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t w = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) throwErrno(w < 0 ? errno : ENOSPC, subject_);
      done += static_cast<std::size_t>(w);
    }
  }

  void sync() override {
    if (::fdatasync(fd_.get()) != 0) throwErrno(errno, subject_);
  }

  std::uint64_t size() override {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) throwErrno(errno, subject_);
    return static_cast<std::uint64_t>(st.st_size);
  }

  void truncate(std::uint64_t size) override {
    if (::ftruncate(fd_.get(), static_cast<off_t>(size)) != 0) throwErrno(errno, subject_);
  }

  bool lock() override {
    for (;;) {
      if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) return true;
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return false;
      throwErrno(errno, subject_);
    }
  }

 private:
  OwnedFd fd_;
  std::string subject_;
};

}  // namespace

std::unique_ptr<RecordFile> openRecordFile(const std::filesystem::path& path,
                                           const std::string& subject) {
  // Never through a link: one planted at the name would send the records into another file.
  OwnedFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd && errno == ELOOP)
    throw Fault(errc::kBadFileMode, subject,
                subject + " is a link to another file; a memory file is opened only as itself");
  if (!fd) throwErrno(errno, subject);
  return std::make_unique<PosixRecordFile>(std::move(fd), subject);
}

std::unique_ptr<RecordFile> createTemporaryRecordFile(const std::filesystem::path& folder,
                                                      const std::string& name,
                                                      std::filesystem::path& path) {
  std::string templ = (folder / ("." + name + ".XXXXXX")).string();
  OwnedFd fd(::mkostemp(templ.data(), O_CLOEXEC));
  if (!fd) throwErrno(errno, name);
  path = templ;
  ::fchmod(fd.get(), 0644);
  auto file = std::make_unique<PosixRecordFile>(std::move(fd), name);
  file->lock();  // a name of its own: nobody else holds it
  return file;
}

void removeFile(const std::filesystem::path& path) { ::unlink(path.c_str()); }

void syncFolder(const std::filesystem::path& folder) {
  OwnedFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be synced (some file systems refuse) has still taken the rename.
  if (dir) ::fsync(dir.get());
}

void lockOrRefuse(RecordFile& file, const std::string& subject, const std::string& name) {
  if (!file.lock())
    throw Fault(errc::kFileAlreadyOpen, subject, name + " is open in another program");
}

bool fileExists(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool isLink(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isRegularFile(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::string& subject) {
  if (::rename(from.c_str(), to.c_str()) != 0) throwErrno(errno, subject);
}

}  // namespace paragon
