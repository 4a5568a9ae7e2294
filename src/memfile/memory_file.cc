#include "memfile/memory_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "foundations/field_text.h"
#include "foundations/screen_ops.h"
#include "platform/fault.h"

namespace paragon {
namespace {

off_t offsetOf(int n) { return static_cast<off_t>(n - 1) * kRecordSize; }

std::string keyOf(const MemoryRecord& r, SortKey key) {
  return key == SortKey::Channel ? r.channel : r.frequencyKey();
}

void requireOpen(const MemoryStore& s) {
  if (s.file.fd < 0)
    throw Fault(errc::kBadFileNameOrNumber, trimRight(s.file.fileName), "no memory file is open");
}

}  // namespace

MemoryStore::~MemoryStore() { closeMemoryFile(*this); }

void closeMemoryFile(MemoryStore& s) {
  if (s.file.fd >= 0) ::close(s.file.fd);
  s.file.fd = -1;
  s.file.fileOpen = false;
}

void openMemoryFile(MemoryStore& s, const std::string& name) {
  const std::string plain = trimRight(name);
  if (plain.empty() || plain.find('/') != std::string::npos)
    throw Fault(errc::kBadFileName, plain, "a memory file name may not name another folder");
  const std::filesystem::path path = s.dir / plain;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throwErrno(errno, plain);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throwErrno(err, plain);
  }
  // The file in use is closed only once the new one is open: a name that cannot be opened
  // leaves the previous file, its name and its tables as they were.
  closeMemoryFile(s);
  s.file.fd = fd;
  s.file.path = path;
  s.file.fileName = padRight(plain, 12);
  // A file of more than 62 records was not written here: its first 62 are used, and since the
  // file then counts as full, nothing is ever written over the rest.
  s.file.recordCount = static_cast<int>(std::min<off_t>(st.st_size / kRecordSize, kMaxRecords));
  s.file.nextRecord = s.file.recordCount + 1;
  s.file.fileOpen = true;
}

void readRecord(MemoryStore& s, int n) {
  requireOpen(s);
  std::array<std::uint8_t, kRecordSize> b{};
  std::size_t got = 0;
  while (got < b.size()) {
    const ssize_t r =
        ::pread(s.file.fd, b.data() + got, b.size() - got, offsetOf(n) + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throwErrno(errno, trimRight(s.file.fileName));
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  if (got < b.size()) b.fill(0);  // beyond the last whole record: all zero, record number 0
  s.recordBuffer = MemoryRecord::fromBytes(b);
  // A record is where it stands in the file, whatever its number field says: a corrupt number
  // must never send a later read or rewrite somewhere else.
  if (got == b.size()) s.recordBuffer.recordNumber = static_cast<std::int16_t>(n);
}

void writeRecord(MemoryStore& s, int n) {
  requireOpen(s);
  const std::string name = trimRight(s.file.fileName);
  struct stat before {};
  fstat(s.file.fd, &before);
  const auto b = s.recordBuffer.bytes();
  std::size_t done = 0;
  while (done < b.size()) {
    const ssize_t w = ::pwrite(s.file.fd, b.data() + done, b.size() - done,
                               offsetOf(n) + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      const int err = w < 0 ? errno : ENOSPC;
      // An appended record that did not fit leaves no half of itself at the file's end.
      if (offsetOf(n) >= before.st_size && ftruncate(s.file.fd, before.st_size) != 0) {
        // the error that matters is the write's
      }
      throwErrno(err, name);
    }
    done += static_cast<std::size_t>(w);
  }
  // Each record is on the disk before the dialog goes on.
  if (fdatasync(s.file.fd) != 0) throwErrno(errno, name);
}

void sortTable(MemoryTable& table, int count, SortKey key) {
  int gap = count / 2;
  while (gap > 0) {
    int limit = count - gap;
    for (;;) {
      int lastSwap = 0;
      for (int row = 1; row <= limit; ++row) {
        auto& a = table[static_cast<std::size_t>(row)];
        auto& b = table[static_cast<std::size_t>(row + gap)];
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

void loadTables(Ui& ui, MemoryStore& s) {
  showWait(ui);
  const int count = s.file.recordCount;
  for (int n = 1; n <= count; ++n) {
    readRecord(s, n);
    s.channelTable[static_cast<std::size_t>(n)] = s.recordBuffer;
  }
  sortTable(s.channelTable, count, SortKey::Channel);
  for (int n = 1; n <= count; ++n) {
    readRecord(s, n);
    s.frequencyTable[static_cast<std::size_t>(n)] = s.recordBuffer;
  }
  sortTable(s.frequencyTable, count, SortKey::Frequency);
  if (ui.form.memfile.loadTablesClearsPromptLine) clearPromptLine(ui);
}

bool findChannel(MemoryStore& s, const std::string& channel) {
  int low = 1;
  int high = s.file.recordCount;
  while (high >= low) {
    const int mid = (low + high) / 2;
    const std::string key = trimRight(s.channelTable[static_cast<std::size_t>(mid)].channel);
    if (channel == key) {
      readRecord(s, s.channelTable[static_cast<std::size_t>(mid)].recordNumber);
      return true;
    }
    if (channel > key)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return false;
}

void appendRecord(MemoryStore& s) {
  const EntryFields& e = s.entryFields;
  MemoryRecord& r = s.recordBuffer;
  r.channel = e.channel;
  r.mhz = e.mhz;
  r.khz = e.khz;
  r.mode = e.mode;
  r.xtal = e.xtal;
  r.alphaTag = e.alphaTag;
  const int n = s.file.recordCount + 1;
  r.recordNumber = static_cast<std::int16_t>(n);
  writeRecord(s, n);  // counted only once it is on the disk
  s.file.recordCount = n;
  s.file.nextRecord += 1;
  s.channelTable[static_cast<std::size_t>(n)] = r;
  s.frequencyTable[static_cast<std::size_t>(n)] = r;
  clearEntry(s);
}

void clearEntry(MemoryStore& s) { s.entryFields = EntryFields{}; }

std::string backupName(const std::string& name) {
  const std::string plain = trimRight(name);
  const auto dot = plain.rfind('.');
  return (dot == std::string::npos ? plain : plain.substr(0, dot)) + ".BAK";
}

void keepBackup(MemoryStore& s, const std::string& name) {
  const std::string plain = trimRight(name);
  if (plain.find('/') != std::string::npos) throw Fault(errc::kBadFileName, plain);
  const std::filesystem::path path = s.dir / plain;
  struct stat st {};
  // Only a memory file is kept; anything else of that name is left for the open to refuse.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const std::string backup = backupName(plain);
  // rename() replaces an older backup in one step: there is always one whole copy.
  if (::rename(path.c_str(), (s.dir / backup).c_str()) != 0) throwErrno(errno, plain);
}

bool hasOneDot(std::string_view text) { return std::count(text.begin(), text.end(), '.') == 1; }

}  // namespace paragon
