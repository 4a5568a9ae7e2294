#include "exchange/pmf_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/fault.h"
#include "platform/whole_file.h"

namespace paragon::exchange {

std::vector<MemoryRecord> readPmf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throwErrno(errno, path.string());
  if (S_ISDIR(st.st_mode)) throwErrno(EISDIR, path.string());
  std::ifstream in(path, std::ios::binary);
  if (!in) throwErrno(errno ? errno : EACCES, path.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<MemoryRecord> records;
  for (std::size_t at = 0; at + kRecordSize <= bytes.size() && records.size() < kMaxRecords;
       at += kRecordSize) {
    std::array<std::uint8_t, kRecordSize> b{};
    for (int i = 0; i < kRecordSize; ++i)
      b[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    MemoryRecord r = MemoryRecord::fromBytes(b);
    r.recordNumber = static_cast<std::int16_t>(records.size() + 1);
    records.push_back(r);
  }
  return records;
}

void writePmf(const std::filesystem::path& path, const std::vector<MemoryRecord>& records,
              bool replace) {
  std::error_code ec;
  if (!replace && std::filesystem::exists(path, ec))
    throw Fault(errc::kFileAlreadyExists, path.string(), "give --force to replace it");
  std::string bytes;
  for (const MemoryRecord& r : records) {
    const auto b = r.bytes();
    bytes.append(b.begin(), b.end());
  }
  writeWholeFile(path, bytes);
}

}  // namespace paragon::exchange
