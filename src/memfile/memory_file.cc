#include "memfile/memory_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundations/field_text.h"
#include "platform/fault.h"

namespace paragon {
namespace {

std::uint64_t offsetOf(int n) { return static_cast<std::uint64_t>(n - 1) * kRecordSize; }

std::string keyOf(const MemoryRecord& r, SortKey key) {
  return key == SortKey::Channel ? r.channel : r.frequencyKey();
}

void requireOpen(const MemoryStore& s) {
  if (!s.file.isOpen())
    throw Fault(errc::kBadFileNameOrNumber, trimRight(s.file.fileName), "no memory file is open");
}

}  // namespace

MemoryStore::~MemoryStore() { closeMemoryFile(*this); }

void closeMemoryFile(MemoryStore& s) {
  s.file.records.reset();
  s.file.replacing.reset();
  // A save that did not end: its temporary files go, and a name it claimed is given back.
  if (!s.file.backupPath.empty()) removeFile(std::exchange(s.file.backupPath, {}));
  s.file.backupCopy.reset();
  if (!s.file.temporaryPath.empty()) {
    removeFile(std::exchange(s.file.temporaryPath, {}));
    if (s.file.claimed) removeFile(s.file.path);
  }
  s.file.claimed.reset();
}

namespace {

std::string checkedName(const std::string& name) {
  std::string plain = trimRight(name);
  if (plain.empty() || plain.find('/') != std::string::npos)
    throw Fault(errc::kBadFileName, plain, "a memory file name may not name another folder");
  return plain;
}

// The file of that name, locked for this program; a file that another program holds open is
// refused. The open memory file of that name is handed over as it is, its lock with it.
std::unique_ptr<RecordFile> lockedFile(MemoryStore& s, const std::filesystem::path& path,
                                       const std::string& plain) {
  if (s.file.isOpen() && s.file.temporaryPath.empty() && s.file.path == path)
    return std::move(s.file.records);
  std::unique_ptr<RecordFile> records = s.openFile(path, plain);
  lockOrRefuse(*records, plain, plain);
  return records;
}

void useFile(MemoryStore& s, std::unique_ptr<RecordFile> records, const std::filesystem::path& path,
             const std::string& plain) {
  const std::uint64_t size = records->size();
  closeMemoryFile(s);
  s.file.records = std::move(records);
  s.file.path = path;
  s.file.fileName = padRight(plain, 12);
  // A file of more than 62 records was not written here: its first 62 are used, and since the
  // file then counts as full, nothing is ever written over the rest.
  s.file.recordCount = static_cast<int>(std::min<std::uint64_t>(size / kRecordSize, kMaxRecords));
  s.file.nextRecord = s.file.recordCount + 1;
}

}  // namespace

void openMemoryFile(MemoryStore& s, const std::string& name) {
  const std::string plain = checkedName(name);
  const std::filesystem::path path = s.dir / plain;
  // The file in use is closed only once the new one is open: a name that cannot be opened
  // leaves the previous file, its name and its tables as they were. A name a killed save
  // claimed is made anew.
  removeAbandonedClaim(path);
  std::unique_ptr<RecordFile> records = lockedFile(s, path, plain);
  useFile(s, std::move(records), path, plain);
}

namespace {

// The replaced file's backup-to-be beside it, made before the save sends its first key: a
// second name of the file, or a locked copy where the file system gives one name only.
struct PreparedBackup {
  std::filesystem::path path;
  std::unique_ptr<RecordFile> copy;
};

PreparedBackup prepareBackup(MemoryStore& s, RecordFile& old, const std::string& plain) {
  const std::string backup = backupName(plain);
  if (const std::string why = whyNotReplaceable(s.dir / backup, backup); !why.empty())
    throw BackupRefused(errc::kPathAccessError, backup,
                        why + ", so " + plain + " cannot be kept as " + backup);
  PreparedBackup b;
  try {
    b.path = secondName(s.dir / plain, backup);
    if (!b.path.empty()) return b;
    b.copy = s.createTemporary(s.dir, backup, b.path);
    std::vector<std::uint8_t> bytes(old.size());
    old.readAt(0, bytes);
    b.copy->writeAt(0, bytes);
    b.copy->sync();
    return b;
  } catch (const Fault& f) {
    if (!b.path.empty()) removeFile(b.path);
    throw BackupRefused(f.code(), backup,
                        std::string(f.what()) + ", so " + plain + " cannot be kept as " + backup);
  }
}

}  // namespace

void beginNewFile(MemoryStore& s, const std::string& name, bool keepBackup) {
  const std::string plain = checkedName(name);
  const std::filesystem::path path = s.dir / plain;
  if (isLink(path))
    throw Fault(errc::kBadFileMode, plain,
                plain + " is a link to another file; a memory file is saved only as itself");
  removeAbandonedTemporaries(s.dir);
  // A name a killed save claimed, which nobody holds, is claimed anew.
  removeAbandonedClaim(path);
  // A memory file of that name is replaced, and kept as its backup; a new name is claimed now,
  // so that no file another program makes under it meanwhile is replaced at the end.
  std::unique_ptr<RecordFile> replacing, claimed;
  if (isRegularFile(path))
    replacing = lockedFile(s, path, plain);
  else if (fileExists(path))
    throw Fault(errc::kBadFileMode, plain,
                plain + " is a folder or a device, not a memory file; choose another name");
  else
    claimed = claimRecordFile(path, plain);
  PreparedBackup backup;
  std::filesystem::path temporary;
  std::unique_ptr<RecordFile> records;
  try {
    if (replacing && keepBackup) backup = prepareBackup(s, *replacing, plain);
    records = s.createTemporary(s.dir, plain, temporary);
  } catch (...) {
    // Nothing changed: the open file stays in use, a name claimed is given back.
    if (!backup.path.empty()) removeFile(backup.path);
    if (claimed) removeFile(path);
    if (replacing && !s.file.records && s.file.path == path) s.file.records = std::move(replacing);
    throw;
  }
  useFile(s, std::move(records), path, plain);
  s.file.temporaryPath = temporary;
  s.file.replacing = std::move(replacing);
  s.file.claimed = std::move(claimed);
  s.file.backupPath = std::move(backup.path);
  s.file.backupCopy = std::move(backup.copy);
}

bool isFileRefusal(const Fault& f) {
  return f.code() == errc::kFileAlreadyOpen || f.code() == errc::kBadFileMode ||
         f.code() == errc::kFileAlreadyExists;
}

bool newFileKeepsBackup(const MemoryStore& s) { return !s.file.backupPath.empty(); }

void finishNewFile(MemoryStore& s) {
  const std::string plain = trimRight(s.file.fileName);
  s.file.records->sync();
  // The old file's second name takes the backup's name (replacing an older backup in one
  // step), then the new file takes the name (replacing the old file in one step): the name
  // holds a whole memory file at every moment.
  if (!s.file.backupPath.empty()) {
    renameFile(s.file.backupPath, s.dir / backupName(plain), plain);
    s.file.backupPath.clear();
    s.file.backupCopy.reset();
  }
  renameFile(s.file.temporaryPath, s.file.path, plain);
  s.file.temporaryPath.clear();
  s.file.replacing.reset();
  s.file.claimed.reset();
  syncFolder(s.dir);
}

std::string abandonNewFile(MemoryStore& s) {
  const std::string plain = trimRight(s.file.fileName);
  if (s.file.replacing) {
    removeFile(std::exchange(s.file.temporaryPath, {}));
    std::unique_ptr<RecordFile> old = std::move(s.file.replacing);
    useFile(s, std::move(old), s.file.path, plain);
    try {
      buildTables(s);
    } catch (const Fault&) {
      // The file is as it was; its tables are read again when it is next opened.
    }
    return plain + " is as it was before the save";
  }
  const int kept = s.file.recordCount;
  try {
    s.file.records->sync();
    renameFile(s.file.temporaryPath, s.file.path, plain);
    s.file.temporaryPath.clear();
    s.file.claimed.reset();
    syncFolder(s.dir);
  } catch (const Fault&) {
    closeMemoryFile(s);  // the temporary file goes with it, and the name claimed
    return "nothing was kept in " + plain;
  }
  return "the " + std::to_string(kept) + (kept == 1 ? " memory" : " memories") +
         " read before it " + (kept == 1 ? "is" : "are") + " kept in " + plain;
}

MemoryRecord readRecord(MemoryStore& s, int n) {
  requireOpen(s);
  std::array<std::uint8_t, kRecordSize> b{};
  const std::size_t got = s.file.records->readAt(offsetOf(n), b);
  if (got < b.size()) b.fill(0);  // beyond the last whole record: all zero, record number 0
  MemoryRecord r = MemoryRecord::fromBytes(b);
  // A record is where it stands in the file, whatever its number field says: a corrupt number
  // must never send a later read or rewrite somewhere else.
  if (got == b.size()) r.recordNumber = static_cast<std::int16_t>(n);
  return r;
}

void writeRecord(MemoryStore& s, int n, const MemoryRecord& r) {
  requireOpen(s);
  RecordFile& file = *s.file.records;
  const std::uint64_t before = file.size();
  const auto b = r.bytes();
  try {
    file.writeAt(offsetOf(n), b);
  } catch (const Fault&) {
    // An appended record that did not fit leaves no half of itself at the file's end; the
    // fault that matters is the write's.
    if (offsetOf(n) >= before) {
      try {
        file.truncate(before);
      } catch (const Fault&) {
      }
    }
    throw;
  }
  // Each record is on the disk before the dialog goes on.
  file.sync();
}

void sortTable(MemoryTable& table, int count, SortKey key) {
  int gap = count / 2;
  while (gap > 0) {
    int limit = count - gap;
    for (;;) {
      int lastSwap = 0;
      for (int row = 1; row <= limit; ++row) {
        auto& a = table[static_cast<std::size_t>(row)];
        auto& b = table[static_cast<std::size_t>(row) + static_cast<std::size_t>(gap)];
        if (keyOf(a, key) > keyOf(b, key)) {
          std::swap(a, b);
          lastSwap = row;
        }
      }
      if (lastSwap == 0) break;
      limit = lastSwap;
    }
    gap /= 2;
  }
}

void buildTables(MemoryStore& s) {
  const int count = s.file.recordCount;
  for (int n = 1; n <= count; ++n) {
    s.channelTable[static_cast<std::size_t>(n)] = readRecord(s, n);
  }
  sortTable(s.channelTable, count, SortKey::Channel);
  for (int n = 1; n <= count; ++n) {
    s.frequencyTable[static_cast<std::size_t>(n)] = readRecord(s, n);
  }
  sortTable(s.frequencyTable, count, SortKey::Frequency);
}

std::optional<MemoryRecord> findChannel(MemoryStore& s, const std::string& channel) {
  int low = 1;
  int high = s.file.recordCount;
  while (high >= low) {
    const int mid = (low + high) / 2;
    const std::string key = trimRight(s.channelTable[static_cast<std::size_t>(mid)].channel);
    if (channel == key)
      return readRecord(s, s.channelTable[static_cast<std::size_t>(mid)].recordNumber);
    if (channel > key)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return std::nullopt;
}

MemoryRecord appendRecord(MemoryStore& s) {
  MemoryRecord r = recordOf(s.entryFields);
  const int n = s.file.recordCount + 1;
  r.recordNumber = static_cast<std::int16_t>(n);
  writeRecord(s, n, r);  // counted only once it is on the disk
  s.file.recordCount = n;
  s.file.nextRecord += 1;
  s.channelTable[static_cast<std::size_t>(n)] = r;
  s.frequencyTable[static_cast<std::size_t>(n)] = r;
  clearEntry(s);
  return r;
}

void clearEntry(MemoryStore& s) { s.entryFields = EntryFields{}; }

bool isMemoryFileName(std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > kFileNameTyped || name.size() != dot + 4)
    return false;
  const std::string_view ext = name.substr(dot + 1);
  if (!((ext[0] == 'P' || ext[0] == 'p') && (ext[1] == 'M' || ext[1] == 'm') &&
        (ext[2] == 'F' || ext[2] == 'f')))
    return false;
  for (const char c : name.substr(0, dot))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

std::string memoryFileName(const std::string& name) {
  const std::string file = name.empty() ? "PARAGON.PMF" : name + ".PMF";
  // A name that would leave the current folder is not a memory file name.
  if (file.find('/') != std::string::npos)
    throw Fault(errc::kBadFileName, file, "a memory file name may not name another folder");
  return padRight(file, kFileNameWidth);
}

std::string backupName(const std::string& name) {
  const std::string plain = trimRight(name);
  const auto dot = plain.rfind('.');
  return (dot == std::string::npos ? plain : plain.substr(0, dot)) + ".BAK";
}

bool hasOneDot(std::string_view text) { return std::count(text.begin(), text.end(), '.') == 1; }

}  // namespace paragon
