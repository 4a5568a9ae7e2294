#include "radio/radio_snapshot.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <system_error>

#include "foundations/field_text.h"
#include "memfile/memory_record.h"
#include "platform/environment.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/whole_file.h"

namespace paragon {
namespace {

constexpr const char* kIndexName = "PARAGON.SNP";
constexpr std::size_t kLargestIndex = 256 * 1024;  // some thousands of lines
constexpr long long kSecondsADay = 86400;

// The time a file was last written, in seconds since the epoch; -1 when it cannot be read.
long long writtenAt(const std::filesystem::path& path) {
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return -1;
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::file_clock::to_sys(t).time_since_epoch())
      .count();
}

long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// FNV-1a over the file's bytes: enough to tell the file written from any other.
std::string hashOf(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string readIndex(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(dir / kIndexName, ec))) return {};
  // Read with a bound: a planted file of any size costs no more memory than this.
  return readPlainFile(dir / kIndexName, kLargestIndex);
}

}  // namespace

std::string snapshotName(const Date& date, double secondsSinceMidnight, char letter) {
  // Seconds are cut off, not rounded: 33359 gives 555 minutes, so "0915".
  const int minutes = static_cast<int>(secondsSinceMidnight) / 60;
  return "B" + twoDigits(date.day) + twoDigits(minutes / 60) + twoDigits(minutes % 60) + letter +
         ".PMF";
}

RadioSnapshot::RadioSnapshot(const std::filesystem::path& dir, Clock& clock, int daysKept)
    : store_(dir) {
  const Date date = clock.today();
  const double now = clock.secondsSinceMidnight();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = snapshotName(date, now, letter);
    std::error_code ec;
    // exists follows links and reports false for a dangling one, so is_symlink is asked too and
    // that name also counts as taken.
    if (std::filesystem::exists(dir / name, ec) || std::filesystem::is_symlink(dir / name, ec))
      continue;
    beginNewFile(store_, padRight(name, kFileNameWidth), false);
    removeOldSnapshots(dir, secondsNow(), daysKept);
    return;
  }
  throw Fault(errc::kBadFileName, snapshotName(date, now, 'Z'),
              "every snapshot name of this minute is taken; wait a minute and try again");
}

RadioSnapshot::~RadioSnapshot() {
  if (finished_ || !store_.file.isOpen()) return;
  try {
    // With records in it the file is left behind, but no index line is written here, so the
    // clean-up will not remove it.
    if (kept() > 0)
      abandonNewFile(store_);
    else
      closeMemoryFile(store_);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor throws nothing; what is kept stays
  }
}

void RadioSnapshot::keep(const Memory& m) {
  store_.entryFields = entryFieldsOf(toRecord(m));
  appendRecord(store_);
}

void RadioSnapshot::keepFree(int channel) { free_.push_back(channel); }

void RadioSnapshot::discard() {
  finished_ = true;
  closeMemoryFile(store_);
}

std::string snapshotCause(const std::string& kind, const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return name.empty() ? kind : kind + ":" + name;
}

std::string RadioSnapshot::finish(const std::string& before) {
  finished_ = true;
  if (kept() == 0 && free_.empty()) {
    closeMemoryFile(store_);
    return {};
  }
  std::string name = trimRight(store_.file.fileName);
  finishNewFile(store_);
  closeMemoryFile(store_);
  const std::filesystem::path dir = store_.dir;
  const std::string bytes = readPlainFile(dir / name, kMaxRecords * kRecordSize);
  std::string line = name + " " + std::to_string(writtenAt(dir / name)) + " " +
                     std::to_string(bytes.size()) + " " + hashOf(bytes);
  if (!free_.empty()) {
    line += " free=";
    for (std::size_t i = 0; i < free_.size(); ++i) line += (i ? "," : "") + twoDigits(free_[i]);
  }
  // A name never holds a space; a cause that would is left out rather than split the line.
  if (!before.empty() && before.find_first_of(" \t\r\n") == std::string::npos)
    line += " before=" + before;
  writeWholeFile(dir / kIndexName, readIndex(dir) + line + "\n");
  return name;
}

int snapshotDaysFromEnvironment(bool off) {
  constexpr int kMostDays = 3650;
  if (off) return 0;
  const char* text = environmentValue("PARAGON_SNAPSHOT_DAYS");
  if (!text || !*text) return kSnapshotDaysKept;
  const std::string value = text;
  // The length is tested first, so stoi sees at most four digits and cannot overflow; a sign or a
  // blank fails the digit test.
  if (value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(value) > kMostDays)
    throw ProgramEnd{1, "PARAGON_SNAPSHOT_DAYS: '" + value +
                            "' is not a number of days from 0 (no snapshots) to 3650"};
  return std::stoi(value);
}

namespace {

// A line of PARAGON.SNP: a name and a time, then the file's size and hash, the channels that
// were free and the transfer it was taken before (lines written before these were kept have the
// first two alone, or no more than the free channels); nothing for one that is not, or a name
// that leaves the folder.
struct IndexLine {
  SnapshotListed listed;
  long long size = -1;  // -1: not written down
  std::string hash;
};

std::optional<IndexLine> readIndexLine(const std::string& line) {
  std::istringstream fields(line);
  IndexLine l;
  if (!(fields >> l.listed.name >> l.listed.written) ||
      l.listed.name.find('/') != std::string::npos || l.listed.name == "..")
    return std::nullopt;
  if (fields >> l.size >> l.hash) {
    std::string field;
    while (fields >> field) {
      if (field.rfind("free=", 0) == 0) {
        std::istringstream channels(field.substr(5));
        std::string ch;
        while (std::getline(channels, ch, ','))
          if (ch.size() == 2 && ch.find_first_not_of("0123456789") == std::string::npos)
            l.listed.free.push_back(std::stoi(ch));
      } else if (field.rfind("before=", 0) == 0) {
        const std::string cause = field.substr(7);
        const auto colon = cause.find(':');
        l.listed.beforeKind = cause.substr(0, colon);
        if (colon != std::string::npos) l.listed.beforeFile = cause.substr(colon + 1);
      }
    }
  } else {
    l.size = -1;
    l.hash.clear();
  }
  return l;
}

// Whether the file is still the one the line was written for: its bytes, where the line keeps
// their size and hash; else (an older line) its time.
bool stillWritten(const std::filesystem::path& dir, const IndexLine& l) {
  std::error_code ec;
  const std::filesystem::path path = dir / l.listed.name;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return false;
  if (l.size < 0) return writtenAt(path) == l.listed.written;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || static_cast<long long>(size) != l.size) return false;
  try {
    return hashOf(readPlainFile(path, static_cast<std::size_t>(l.size))) == l.hash;
  } catch (const Fault&) {
    return false;  // changed meanwhile: not the file the line was written for
  }
}

}  // namespace

std::vector<SnapshotListed> listedSnapshots(const std::filesystem::path& dir) {
  std::istringstream lines(readIndex(dir));
  std::vector<SnapshotListed> listed;
  std::string line;
  while (std::getline(lines, line))
    if (const auto l = readIndexLine(line); l && stillWritten(dir, *l)) listed.push_back(l->listed);
  return listed;
}

std::optional<SnapshotListed> listedSnapshot(const std::filesystem::path& dir,
                                             const std::string& name) {
  const std::string wanted = upperCase(trimRight(name));
  for (SnapshotListed& s : listedSnapshots(dir))
    if (upperCase(s.name) == wanted) return std::move(s);
  return std::nullopt;
}

void removeOldSnapshots(const std::filesystem::path& dir, long long now, int daysKept) {
  const std::string index = readIndex(dir);
  if (index.empty()) return;
  std::istringstream lines(index);
  std::string kept;
  std::string line;
  bool changed = false;
  while (std::getline(lines, line)) {
    // A line that is not a name and a time, or a name that leaves the folder, is dropped.
    const auto l = readIndexLine(line);
    if (l && now - l->listed.written <= daysKept * kSecondsADay) {
      kept += line + "\n";
      continue;
    }
    changed = true;
    // Only a file whose bytes are the ones this program wrote: a line without them (written
    // before they were kept, or by hand) removes nothing.
    std::error_code ec;
    if (l && l->size >= 0 && stillWritten(dir, *l))
      std::filesystem::remove(dir / l->listed.name, ec);
  }
  if (changed) writeWholeFile(dir / kIndexName, kept);
}

}  // namespace paragon
