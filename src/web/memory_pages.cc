#include "web/memory_pages.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <set>
#include <system_error>

#include "exchange/csv_exchange.h"
#include "exchange/pmf_io.h"
#include "foundations/field_text.h"
#include "memfile/memory.h"
#include "memfile/memory_file.h"
#include "platform/cp437.h"
#include "radio/radio_snapshot.h"
#include "web/memory_edits.h"
#include "web/page_messages.h"

namespace paragon::web {
namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string modifiedText(const std::filesystem::path& p) {
  std::error_code e;
  const auto written = std::filesystem::last_write_time(p, e);
  if (e) return "";
  return localDateText(
      std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written)));
}

}  // namespace

std::string localDateText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::optional<std::filesystem::path> memoryFilePath(const std::filesystem::path& dir,
                                                    std::string_view name, std::string& why) {
  if (!isMemoryFileName(name)) {
    why = "a memory file is named with up to eight letters, digits, '_' or '-' and .PMF";
    return std::nullopt;
  }
  return dir / std::string(name);
}

json memoryFilesListing(const std::filesystem::path& dir) {
  json files = json::array();
  // The snapshots have a list of their own.
  // The snapshots have a list of their own (which says what is wrong with an index it cannot read:
  // the files are listed all the same).
  std::set<std::string> snapshots;
  try {
    for (const SnapshotListed& s : listedSnapshots(dir)) snapshots.insert(upperCase(s.name));
  } catch (const Fault&) {  // NOLINT(bugprone-empty-catch): the snapshots' list names the fault
  }
  std::error_code e;
  for (const auto& entry : std::filesystem::directory_iterator(dir, e)) {
    const std::string name = entry.path().filename().string();
    std::error_code t;
    // Only plain files are the page's: a link (to the users file, say) or a FIFO is left out.
    if (!isMemoryFileName(name) || !entry.is_regular_file(t) || entry.is_symlink(t) ||
        snapshots.count(upperCase(name)) != 0)
      continue;
    const auto size = entry.file_size(t);
    files.push_back({{"name", name},
                     {"records", t ? 0 : static_cast<long long>(size / 24)},
                     {"date", modifiedText(entry.path())}});
  }
  std::sort(files.begin(), files.end(),
            [](const json& a, const json& b) { return a["name"] < b["name"]; });
  return files;
}

GridTexts gridTexts(const Memory& m) {
  return {recordMhz(m.frequency) + "." + recordKhz(m.frequency), trimmed(m.modeText()),
          m.filterText(), cp437ToUtf8(trimmed(m.tag))};
}

namespace {

// The 62 rows of the grid, one a channel, from the records that decode; a channel held twice
// shows its first record. `lines`: the CSV line each record came from, given to its row.
json gridRows(const std::vector<MemoryRecord>& records, const std::vector<int>* lines = nullptr) {
  json rows = json::array();
  for (int ch = 0; ch <= kLastChannel; ++ch)
    rows.push_back({{"channel", twoDigits(ch)}, {"inUse", false}});
  for (std::size_t i = 0; i < records.size(); ++i) {
    const MemoryRecord& r = records[i];
    const DecodedRecord d = fromRecord(r);
    if (d.problem) continue;
    json& row = rows[static_cast<std::size_t>(d.memory.channel)];
    if (row["inUse"] == true) continue;  // a channel held twice: the first, and it is named
    const GridTexts t = gridTexts(d.memory);
    row = {{"channel", r.channel},
           {"inUse", true},
           {"record", r.recordNumber},
           {"frequency", t.frequency},
           {"mode", t.mode},
           {"filter", t.filter},
           {"tag", t.tag}};
    if (lines && i < lines->size()) row["line"] = (*lines)[i];
  }
  return rows;
}

}  // namespace

json importedGrid(std::string_view csv) {
  const exchange::ImportResult result = exchange::importCsv(csv);
  if (!result.headerError.empty()) return {{"error", result.headerError}};
  json refused = json::array(), notices = json::array();
  for (const auto& r : result.refused) refused.push_back({{"line", r.line}, {"reason", r.reason}});
  for (const auto& n : result.notices) notices.push_back({{"line", n.line}, {"text", n.text}});
  return {{"rows", gridRows(result.records, &result.recordLines)},
          {"refused", refused},
          {"notices", notices},
          {"fileNotices", result.fileNotices}};
}

json memoryGrid(const std::filesystem::path& path) {
  // One read: the version is that of the bytes shown, and a save refuses the file when it
  // changed after this read.
  const std::string bytes = memoryFileBytes(path);
  const std::string version = memoryVersion(bytes);
  const exchange::PmfContents contents =
      exchange::pmfContents(bytes, path, exchange::decodeProblem);
  const json rows = gridRows(contents.records);
  json damaged = json::array(), twice = json::array();
  for (const auto& d : contents.damaged)
    damaged.push_back({{"record", d.line}, {"reason", d.reason}});
  for (const ChannelTwice& t : contents.channelsTwice)
    twice.push_back({{"channel", t.channel}, {"records", {t.first, t.second}}});
  json grid = {{"name", path.filename().string()},
               {"version", version},
               {"rows", rows},
               {"damaged", damaged},
               {"twice", twice}};
  if (const std::string held = heldElsewhere(path); !held.empty()) grid["readOnly"] = held;
  return grid;
}

std::optional<std::string> memoryCsv(const std::filesystem::path& path, std::string& why) {
  const exchange::PmfContents contents = exchange::pmfContents(memoryFileBytes(path), path);
  for (const MemoryRecord& r : contents.records)
    if (const auto problem = exchange::exportProblem(r)) {
      why = "record " + std::to_string(r.recordNumber) + ": " + *problem;
      return std::nullopt;
    }
  return exchange::exportCsv(contents.records);
}

}  // namespace paragon::web
