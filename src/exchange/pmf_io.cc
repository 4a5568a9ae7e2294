#include "exchange/pmf_io.h"

#include <algorithm>
#include <string>

#include "platform/fault.h"
#include "platform/record_file.h"
#include "platform/whole_file.h"

namespace paragon::exchange {

std::vector<MemoryRecord> readPmf(const std::filesystem::path& path) {
  // Nothing past the 62 records a memory file can hold is read.
  const std::string bytes = readWholeFile(path, kMaxRecords * kRecordSize);
  std::vector<MemoryRecord> records;
  for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    std::array<std::uint8_t, kRecordSize> b{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, b.begin());
    MemoryRecord r = MemoryRecord::fromBytes(b);
    r.recordNumber = static_cast<std::int16_t>(records.size() + 1);
    records.push_back(r);
  }
  return records;
}

void writePmf(const std::filesystem::path& path, const std::vector<MemoryRecord>& records,
              bool replace) {
  std::unique_ptr<RecordFile> held;
  if (fileExists(path)) {
    if (!replace)
      throw Fault(errc::kFileAlreadyExists, path.string(), "give --force to replace it");
    // A file that a program holds open is not replaced under it; the lock is held meanwhile.
    if (isRegularFile(path)) {
      held = openRecordFile(path, path.string());
      if (!held->lock())
        throw Fault(errc::kFileAlreadyOpen, path.string(),
                    path.filename().string() + " is open in another program");
    }
  }
  std::string bytes;
  for (const MemoryRecord& r : records) {
    const auto b = r.bytes();
    bytes.append(b.begin(), b.end());
  }
  writeWholeFile(path, bytes);
}

}  // namespace paragon::exchange
