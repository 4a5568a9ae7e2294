#pragma once
// Small files read and written whole. A file is written to a temporary file beside it, created
// exclusively under a name of its own, put on the disk, then renamed over the name, so that the
// file is always either the old one or the whole new one, and a link planted at any name beside
// it redirects nothing.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace paragon {

// At most `limit` bytes from the start of the file; a folder or a missing file raises its
// fault.
std::string readWholeFile(const std::filesystem::path& path,
                          std::size_t limit = std::numeric_limits<std::size_t>::max());

// A plain file of at most `most` bytes, whole: a link, a FIFO, a device or a folder at the name
// is never opened through (nor waited on), and a larger file is refused with its size, never
// cut. Raises the fault with the reason.
std::string readPlainFile(const std::filesystem::path& path, std::size_t most);

// What tells one version of a file written whole from the next (each a new file renamed over the
// name): its inode, time and size; "none" when there is no file.
std::string fileStamp(const std::filesystem::path& path);

// The permission bits of the file at `path` (0600), or -1 when there is none; the fault of any
// other failure to look.
int fileMode(const std::filesystem::path& path);

// An exclusive lock on the file at `path` (made, 0600, when missing; never through a link),
// waited for and held while it lives: the lock of a read-modify-write of a file written whole
// beside it (the file itself is replaced by each write). Raises the fault when it cannot.
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(const std::filesystem::path& path);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

 private:
  int fd_ = -1;
};

// Raises the fault of what failed (disk full, permission, ...) and leaves the old file as it
// was and no temporary file behind. The new file has `mode` (0600 for one that holds secrets)
// from its creation on.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    unsigned mode = 0644);

// Writes an output the operator named: a plain or a new file whole, as writeWholeFile does, so
// that a failed write leaves no half file; anything else (a device such as /dev/full, a FIFO)
// is written as it stands, never renamed over.
void writeOutputFile(const std::filesystem::path& path, std::string_view bytes);

// Writes to the standard output; a full disk or a reader that went away raises its fault.
void writeStandardOutput(std::string_view bytes);

}  // namespace paragon
