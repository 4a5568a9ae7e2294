/*
 * Reads and writes record files through POSIX descriptors, and manages the names, locks and
 * temporary files around a save. The functions that open or create a record file return an object
 * that owns its descriptor, and a lock taken on it lasts until that descriptor closes. Temporaries
 * and claims are locked as they are made, so the cleanup functions can tell a running save from a
 * dead one by trying the same lock. System errors on a record file are thrown with its subject;
 * the cleanup functions pass over what they cannot open or lock.
 */
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/fault.h"
#include "platform/owned_fd.h"

namespace paragon {

// The descriptor is forgotten even when close fails: its number may already belong to another
// file, and a second close would hit that one. An empty object gives 0.
int OwnedFd::reset() {
  int err = 0;
  if (fd_ >= 0 && ::close(fd_) != 0) err = errno;
  fd_ = -1;
  return err;
}

namespace {

// Each read and write carries its own offset, so no call depends on a file position left by
// another.
class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(OwnedFd fd, std::string subject)
      : fd_(std::move(fd)), subject_(std::move(subject)) {}

  // Loops because pread may give less than was asked; a short count means the end of the file.
  // Asking 100 bytes at offset 950 of a 1000-byte file gets 50, then 0, and returns 50.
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
      // A write that takes nothing is reported as a full disk, since trying again could go on
      // forever.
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

  // Never waits: false means the file is locked through another open of it, even one in this same
  // program.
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
  // O_NOFOLLOW refuses a link only as the last part of the path; linked folders above it are still
  // followed.
  if (!fd && errno == ELOOP)
    throw Fault(errc::kBadFileMode, subject,
                subject + " is a link to another file; a memory file is opened only as itself");
  if (!fd) throwErrno(errno, subject);
  return std::make_unique<PosixRecordFile>(std::move(fd), subject);
}

std::unique_ptr<RecordFile> createTemporaryRecordFile(const std::filesystem::path& folder,
                                                      const std::string& name,
                                                      std::filesystem::path& path) {
  // For A.PMF this gives a name like .A.PMF.Ab12Cd, the form isSaveTemporary looks for. Being in
  // the target's folder, the file can later be renamed there without crossing file systems.
  // mkostemp creates it readable by its owner alone, so the mode is widened afterwards.
  std::string templ = (folder / ("." + name + ".XXXXXX")).string();
  OwnedFd fd(::mkostemp(templ.data(), O_CLOEXEC));
  if (!fd) throwErrno(errno, name);
  path = templ;
  ::fchmod(fd.get(), 0644);
  auto file = std::make_unique<PosixRecordFile>(std::move(fd), name);
  file->lock();  // a name of its own: nobody else holds it
  return file;
}

std::unique_ptr<RecordFile> claimRecordFile(const std::filesystem::path& path,
                                            const std::string& subject) {
  // O_EXCL makes the check and the creation one step: of two programs after the same name, one
  // gets it and the other gets EEXIST.
  OwnedFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd && errno == EEXIST)
    throw Fault(errc::kFileAlreadyExists, subject,
                subject + " was made by another program meanwhile; choose another name");
  if (!fd) throwErrno(errno, subject);
  // Marked as a claim (the sticky bit, which no memory file has), so that a claim a program
  // killed outright left is known for one; the file that takes the name has its own mode.
  (void)::fchmod(fd.get(), 0644 | S_ISVTX);
  auto file = std::make_unique<PosixRecordFile>(std::move(fd), subject);
  file->lock();  // created just now: nobody else holds it
  return file;
}

// Gives `file` a second hard link under a hidden name in the same folder, or returns an empty path
// where no such link can be made. Both names share one content: it survives a rename over `file`,
// but a write in place shows under both.
std::filesystem::path secondName(const std::filesystem::path& file, const std::string& name) {
  const std::filesystem::path folder = file.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // mkostemp chooses a name nobody has; the link then takes it.
    std::string templ = (folder / ("." + name + ".XXXXXX")).string();
    OwnedFd fd(::mkostemp(templ.data(), O_CLOEXEC));
    if (!fd) throwErrno(errno, name);
    ::unlink(templ.c_str());
    if (::link(file.c_str(), templ.c_str()) == 0) return templ;
    // Another program took the name between the unlink and the link; a fresh one is tried.
    if (errno == EEXIST) continue;
    if (errno == EPERM || errno == EXDEV || errno == ENOTSUP || errno == EMLINK || errno == ENOSYS)
      return {};
    throwErrno(errno, name);
  }
  throw Fault(errc::kPathAccessError, name, "no free name for the backup in the folder");
}

// An empty result means no obstacle was found, which includes a name that does not exist. lstat
// looks at a link itself, so a link passes the type checks whatever it points to.
std::string whyNotReplaceable(const std::filesystem::path& path, const std::string& name) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISDIR(st.st_mode)) return name + " is a folder";
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return name + " is not a plain file";
  struct stat folder {};
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  // In a sticky folder such as /tmp, write permission is not enough: an ordinary user must own the
  // file or the folder to replace the file.
  if (::stat(parent.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
      st.st_uid != ::geteuid() && folder.st_uid != ::geteuid())
    return name + " belongs to another user";
  if (::access(parent.c_str(), W_OK) != 0) return "the folder of " + name + " cannot be written";
  return {};
}

namespace {

// ".NAME.PMF.Ab12Cd": a temporary file of a save.
bool isSaveTemporary(const std::string& n) {
  // The shortest match has 13 characters: a dot, five such as A.PMF, and seven for the last dot
  // and its six random characters. In .A.PMF.Ab12Cd that dot is at 6 and the kind starts at 2.
  if (n.size() < 1 + 5 + 7 || n[0] != '.' || n[n.size() - 7] != '.') return false;
  for (std::size_t i = n.size() - 6; i < n.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(n[i]))) return false;
  std::string kind = n.substr(n.size() - 11, 4);
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return kind == ".PMF" || kind == ".BAK";
}

}  // namespace

void removeAbandonedTemporaries(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    const std::string n = entry.path().filename().string();
    if (!isSaveTemporary(n)) continue;
    // O_NONBLOCK keeps a FIFO with a matching name from holding up the open; the type check then
    // skips it.
    OwnedFd fd(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) continue;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A save that runs holds its temporary file locked; one killed holds nothing.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    ::unlink(entry.path().c_str());
  }
}

bool removeAbandonedClaim(const std::filesystem::path& path) {
  OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd) return false;
  struct stat st {};
  // All of these must hold before the name is removed: a file with content, or an empty one
  // without the mark, stays.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0 ||
      (st.st_mode & S_ISVTX) == 0)
    return false;
  // A save that runs holds the name it claimed locked; one killed holds nothing.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  return ::unlink(path.c_str()) == 0;
}

void removeFile(const std::filesystem::path& path) { ::unlink(path.c_str()); }

// Syncing a file does not cover its entry in the folder, so a rename needs this to last through a
// power loss.
void syncFolder(const std::filesystem::path& folder) {
  OwnedFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be synced (some file systems refuse) has still taken the rename.
  if (dir) ::fsync(dir.get());
}

void lockOrRefuse(RecordFile& file, const std::string& subject, const std::string& name) {
  if (!file.lock())
    throw Fault(errc::kFileAlreadyOpen, subject, name + " is open in another program");
}

// Follows links: one whose target is missing counts as no file here, though isLink still reports
// it.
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

// Replaces an existing `to` in one step, so that other programs find either the old file or the
// new one there.
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::string& subject) {
  if (::rename(from.c_str(), to.c_str()) != 0) throwErrno(errno, subject);
}

}  // namespace paragon
