#pragma once
// A file of fixed-size records, read and written where each record stands: what a memory file
// is kept in. The real one is a descriptor of the operating system; the tests put a fake in
// its place that fails where they choose.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace paragon {

class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // Reads what stands at `offset`, up to out.size() bytes; fewer at the end of the file.
  virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  // Writes all the bytes at `offset`, or raises the fault of what failed (disk full, ...).
  virtual void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // Puts what was written on the disk.
  virtual void sync() = 0;
  virtual std::uint64_t size() = 0;
  // Cuts the file back to `size` bytes.
  virtual void truncate(std::uint64_t size) = 0;
  // Takes the advisory lock that tells other programs the file is in use; false when another
  // program holds it. The lock lasts as long as the file is open.
  virtual bool lock() = 0;
};

// Takes the file's lock for this program, or refuses the file (kFileAlreadyOpen, the reason as
// its hint: "RADIO.PMF is open in another program"). `subject` names it in the fault, `name`
// in the reason.
void lockOrRefuse(RecordFile& file, const std::string& subject, const std::string& name);

// Opens a file for reading and writing by records, creating it empty when it is missing; a link
// at the name is refused (kBadFileMode, the reason as its hint). The faults name `subject`.
using RecordFileOpener =
    std::function<std::unique_ptr<RecordFile>(const std::filesystem::path&, const std::string&)>;
std::unique_ptr<RecordFile> openRecordFile(const std::filesystem::path& path,
                                           const std::string& subject);

// A new, empty record file beside `name` in `folder`, created exclusively under a name of its
// own (never a fixed name, never through a link) and already locked; its path goes to `path`.
using TemporaryRecordFileCreator = std::function<std::unique_ptr<RecordFile>(
    const std::filesystem::path&, const std::string&, std::filesystem::path&)>;
std::unique_ptr<RecordFile> createTemporaryRecordFile(const std::filesystem::path& folder,
                                                      const std::string& name,
                                                      std::filesystem::path& path);

// A new, empty record file at `path`, created exclusively (never over a file or through a link)
// and locked: the name is this program's from now on. A name that exists by now is refused
// (kFileAlreadyExists, the reason as its hint).
std::unique_ptr<RecordFile> claimRecordFile(const std::filesystem::path& path,
                                            const std::string& subject);

// A second, hidden name in the file's folder for the same file (a hard link), under a name of
// its own beside `name`; empty when the folder's file system gives files one name only (the
// caller then copies). Other failures raise their fault.
std::filesystem::path secondName(const std::filesystem::path& file, const std::string& name);

// Why `path` could not be replaced by a rename (a folder, or a file of another user in a folder
// that keeps others' files), in words naming `name`; empty when it can, or is not there.
std::string whyNotReplaceable(const std::filesystem::path& path, const std::string& name);

// Removes the hidden temporary files that saves killed outright left in the folder (".NAME.PMF.
// and six characters, ".NAME.BAK." the same): those that no program holds locked.
void removeAbandonedTemporaries(const std::filesystem::path& folder);

// Removes `path` when it is a name a save under a new name claimed (an empty plain file with the
// claim's mark) that no program holds locked: left by a program killed outright. True when it
// was removed.
bool removeAbandonedClaim(const std::filesystem::path& path);

// True when a file or a folder of that name exists.
bool fileExists(const std::filesystem::path& path);
// True when the name is a plain file (not a folder, a device or a link to one).
bool isRegularFile(const std::filesystem::path& path);
// True when the name itself is a symbolic link.
bool isLink(const std::filesystem::path& path);

// Removes the name; a name that is not there is no failure.
void removeFile(const std::filesystem::path& path);
// Puts the renames made in the folder on the disk.
void syncFolder(const std::filesystem::path& folder);

// Gives the file `from` the name `to` in one step, replacing what had that name; the fault
// names `subject`.
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::string& subject);

}  // namespace paragon
