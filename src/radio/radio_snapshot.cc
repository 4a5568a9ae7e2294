#include "radio/radio_snapshot.h"

#include <chrono>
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

std::string readIndex(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(dir / kIndexName, ec)) return {};
  return readWholeFile(dir / kIndexName);
}

}  // namespace

std::string snapshotName(const Date& date, double secondsSinceMidnight, char letter) {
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

void RadioSnapshot::discard() {
  finished_ = true;
  closeMemoryFile(store_);
}

std::string RadioSnapshot::finish() {
  finished_ = true;
  if (kept() == 0) {
    closeMemoryFile(store_);
    return {};
  }
  std::string name = trimRight(store_.file.fileName);
  finishNewFile(store_);
  closeMemoryFile(store_);
  const std::filesystem::path dir = store_.dir;
  writeWholeFile(dir / kIndexName,
                 readIndex(dir) + name + " " + std::to_string(writtenAt(dir / name)) + "\n");
  return name;
}

int snapshotDaysFromEnvironment(bool off) {
  constexpr int kMostDays = 3650;
  if (off) return 0;
  const char* text = environmentValue("PARAGON_SNAPSHOT_DAYS");
  if (!text || !*text) return kSnapshotDaysKept;
  const std::string value = text;
  if (value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(value) > kMostDays)
    throw ProgramEnd{1, "PARAGON_SNAPSHOT_DAYS: '" + value +
                            "' is not a number of days from 0 (no snapshots) to 3650"};
  return std::stoi(value);
}

namespace {

// A line of PARAGON.SNP: a name and a time; false for one that is not, or a name that leaves
// the folder.
bool readIndexLine(const std::string& line, std::string& name, long long& written) {
  std::istringstream fields(line);
  return static_cast<bool>(fields >> name >> written) && name.find('/') == std::string::npos &&
         name != "..";
}

}  // namespace

std::vector<SnapshotListed> listedSnapshots(const std::filesystem::path& dir) {
  std::istringstream lines(readIndex(dir));
  std::vector<SnapshotListed> listed;
  std::string line;
  while (std::getline(lines, line)) {
    SnapshotListed s;
    std::error_code ec;
    if (readIndexLine(line, s.name, s.written) && writtenAt(dir / s.name) == s.written &&
        std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / s.name, ec)))
      listed.push_back(std::move(s));
  }
  return listed;
}

void removeOldSnapshots(const std::filesystem::path& dir, long long now, int daysKept) {
  const std::string index = readIndex(dir);
  if (index.empty()) return;
  std::istringstream lines(index);
  std::string kept;
  std::string line;
  bool changed = false;
  while (std::getline(lines, line)) {
    std::string name;
    long long written = 0;
    // A line that is not a name and a time, or a name that leaves the folder, is dropped.
    const bool readable = readIndexLine(line, name, written);
    if (readable && now - written <= daysKept * kSecondsADay) {
      kept += line + "\n";
      continue;
    }
    changed = true;
    std::error_code ec;
    if (readable && writtenAt(dir / name) == written &&
        std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name, ec)))
      std::filesystem::remove(dir / name, ec);
  }
  if (changed) writeWholeFile(dir / kIndexName, kept);
}

}  // namespace paragon
