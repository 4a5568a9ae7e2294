/*
 * Turns the bytes of a PMF file into memory records and back. Reading runs from readPmf, which
 * checks the path and limits the size, to pmfContents, which cuts the bytes into records and sorts
 * them into good and damaged by the caller's rule. Writing first claims the target through
 * holdForReplacing, then joins the records' bytes and hands them over in one piece. Nothing is
 * kept between calls.
 */
#include "exchange/pmf_io.h"

#include <algorithm>
#include <string>

#include "platform/fault.h"
#include "platform/record_file.h"
#include "platform/whole_file.h"

namespace paragon::exchange {

void requirePlainFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A failed status query passes, so a missing path gets its fault from the read instead.
  if (!ec && (std::filesystem::is_fifo(status) || std::filesystem::is_socket(status)))
    throw Fault(errc::kBadFileMode, path.string(),
                path.filename().string() +
                    " is not a regular file (a FIFO): it is read only from a plain file");
}

std::optional<std::string> decodeProblem(const MemoryRecord& r) {
  if (const auto problem = fromRecord(r).problem) return problem->reason;
  return std::nullopt;
}

PmfContents readPmf(const std::filesystem::path& path, RecordRule rule) {
  requirePlainFile(path);
  // Nothing past what 62 records need is read, and one byte more to see there is more.
  return pmfContents(readWholeFile(path, kMaxRecords * kRecordSize + 1), path, rule);
}

PmfContents pmfContents(std::string_view bytes, const std::filesystem::path& path,
                        RecordRule rule) {
  const std::string name = path.filename().string();
  // Tested before the remainder: a longer file arrives from readPmf cut to 62 * 24 + 1 = 1489
  // bytes, and the next message would give that as its size.
  if (bytes.size() > static_cast<std::size_t>(kMaxRecords) * kRecordSize)
    throw Fault(errc::kBadFileMode, path.string(),
                name + " is no PMF file: it is larger than the 62 records a memory file holds");
  // Zero bytes pass as well and give empty contents without a fault.
  if (bytes.size() % kRecordSize != 0)
    throw Fault(errc::kBadFileMode, path.string(),
                name + " is no PMF file: its " + std::to_string(bytes.size()) +
                    " bytes are no whole number of 24-byte records");
  PmfContents contents;
  for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
    std::array<std::uint8_t, kRecordSize> b{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, b.begin());
    MemoryRecord r = MemoryRecord::fromBytes(b);
    // Counted from 1 over damaged records too, so offset 48 is record 3 whatever became of the
    // first two.
    r.recordNumber = static_cast<std::int16_t>(at / kRecordSize + 1);
    if (const auto problem = rule(r))
      contents.damaged.push_back({r.recordNumber, *problem});
    else
      contents.records.push_back(r);
  }
  if (contents.records.empty() && !contents.damaged.empty())
    throw Fault(errc::kBadFileMode, path.string(),
                name + " is no PMF file: none of its " + std::to_string(contents.damaged.size()) +
                    " records is a memory record (the first: " + contents.damaged[0].reason + ")");
  contents.channelsTwice = channelsHeldTwice(contents.records);
  return contents;
}

std::unique_ptr<RecordFile> holdForReplacing(const std::filesystem::path& path, bool replace) {
  if (!fileExists(path)) return nullptr;
  if (!replace) throw Fault(errc::kFileAlreadyExists, path.string(), "give --force to replace it");
  if (!isRegularFile(path)) return nullptr;
  // A file that a program holds open is not replaced under it; the lock is held meanwhile.
  std::unique_ptr<RecordFile> held = openRecordFile(path, path.string());
  lockOrRefuse(*held, path.string(), path.filename().string());
  return held;
}

void writePmf(const std::filesystem::path& path, const std::vector<MemoryRecord>& records,
              bool replace) {
  // Kept in a variable until the function returns, so that the lock outlasts the write; a refusal
  // comes before anything is written.
  const std::unique_ptr<RecordFile> held = holdForReplacing(path, replace);
  std::string bytes;
  for (const MemoryRecord& r : records) {
    const auto b = r.bytes();
    bytes.append(b.begin(), b.end());
  }
  writeWholeFile(path, bytes);
}

}  // namespace paragon::exchange
