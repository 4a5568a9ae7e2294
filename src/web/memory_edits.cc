/*
 * Checks the cells of the memories grid and saves a whole grid as a memory file. saveMemoryGrid
 * parses the request and hands it to save, which begins a new file in a store, reads the old one
 * to compare its version, turns the rows into memories, appends them as records and finishes. A
 * refusal on the way is thrown as a Refusal, the store is released, and saveMemoryGrid turns it
 * into a status and JSON.
 */
#include "web/memory_edits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "exchange/pmf_io.h"
#include "foundations/field_text.h"
#include "memfile/memory.h"
#include "memfile/memory_file.h"
#include "memfile/radio_values.h"
#include "memfile/record_entry.h"
#include "platform/fault.h"
#include "platform/whole_file.h"
#include "radio/transfer_words.h"
#include "web/memory_pages.h"
#include "web/page_messages.h"

namespace paragon::web {
namespace {

const std::string kFrequencyRule = std::string(kEntryRangeRefusal) + ", to the 100 Hz";
constexpr std::string_view kModeRule = "modes are USB, LSB, CW, AM, FM and RTTY";
constexpr std::string_view kFilterRule = "filters are .25, .50, 1.8, 2.4 and 6.0";
constexpr std::string_view kTagRule = "a tag is up to 7 letters, digits and blanks";

// ok() goes by the reason alone, so the reason given here must not be empty.
CellCheck refused(std::string_view reason) { return {"", std::string(reason)}; }

// The frequency as the record form takes it, its hundreds of hertz the fourth digit after the
// point; anything the form would have cut away (another character, a fifth digit) is refused.
CellCheck checkFrequency(std::string_view typed) {
  if (std::string comma = decimalCommaRefusal(typed); !comma.empty()) return refused(comma);
  const std::string text = trim(typed);
  const auto point = text.find('.');
  const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
  // Cleaning must leave the text as it was: a difference means the form would have dropped
  // something. "14.22505" has five decimals and is refused too.
  if (text.empty() || cleanFrequency(text) != text || decimals > 4) return refused(kFrequencyRule);
  std::string kept = text;
  char hundreds = '0';
  if (decimals == 4) {
    // The fourth decimal is taken off before normalising and handed to splitFrequency by itself:
    // "14.2255" gives '5' and "14.225". With fewer decimals it stays '0'.
    hundreds = kept.back();
    kept.pop_back();
  }
  const std::string six = normaliseFrequency(kept);
  if (six.size() != kFrequencyTextLength || !isFrequency(six)) return refused(kFrequencyRule);
  std::string mhz, khz;
  splitFrequency(six, mhz, khz, hundreds);
  return {mhz + "." + khz, ""};
}

CellCheck checkMode(std::string_view typed) {
  const std::string text = upperCase(trim(typed));
  const std::string kept = cleanMode(text);
  // The text is upper-cased first, so "usb" passes as "USB". The cleaned text may carry trailing
  // blanks, which are trimmed for the comparison but left on for isMode.
  if (trimRight(kept) != text || !isMode(kept)) return refused(kModeRule);
  return {text, ""};
}

CellCheck checkFilter(std::string_view typed) {
  const std::string text = trim(typed);
  if (cleanFilter(text) != text || !isFilter(text)) return refused(kFilterRule);
  return {text, ""};
}

CellCheck checkTag(std::string_view typed) {
  // Only trailing blanks are trimmed; leading ones belong to the tag and count towards its length.
  const std::string text = upperCase(trimRight(typed));
  if (text.size() > static_cast<std::size_t>(kTagLength) || trimRight(cleanTag(text)) != text)
    return refused(kTagRule);
  return {text, ""};
}

CellCheck checkChannel(std::string_view typed) {
  const std::string text = trim(typed);
  // The tests run left to right, so stoi gets no more than two digits and cannot overflow. "7"
  // comes back as "07".
  if (text.empty() || text.size() > 2 || !allDigits(text) || std::stoi(text) > kLastChannel)
    return refused("channels are 00 to " + twoDigits(kLastChannel));
  return {twoDigits(std::stoi(text)), ""};
}

// Thrown by value and not derived from a standard exception: a handler must name this type, as
// saveMemoryGrid does, or catch everything.
struct Refusal {
  int status;
  std::string reason;
  bool askLeaveOut = false;  // the page may ask the operator, and save again with "leaveOut"
};

// The opened file as the save found it, under its lock: its memories by channel.
struct BaseFile {
  std::array<std::optional<Memory>, kLastChannel + 1> channels;
  std::string leftOut;  // the records a save would leave out, in words; empty when none
};

// Compares the version before decoding, so rows edited against other bytes are not mixed with this
// file's records. The same bytes serve for both the comparison and the decoding.
BaseFile readBase(const std::filesystem::path& path, const std::string& version) {
  const std::string bytes = memoryFileBytes(path);
  if (memoryVersion(bytes) != version)
    throw Refusal{409, path.filename().string() +
                           " changed since it was opened (another program or page saved it); "
                           "open it again"};
  const exchange::PmfContents contents =
      exchange::pmfContents(bytes, path, exchange::decodeProblem);
  BaseFile base;
  for (const MemoryRecord& r : contents.records) {  // each decodes: the rule left out the rest
    const Memory m = fromRecord(r).memory;
    auto& slot = base.channels[static_cast<std::size_t>(m.channel)];
    // The first record of a channel wins, as in the grid the page was shown, so a row's "from"
    // finds the memory the operator saw.
    if (!slot) slot = m;
  }
  std::vector<std::string> words;
  for (const auto& d : contents.damaged)
    words.push_back("record " + std::to_string(d.line) + " (" + d.reason + ")");
  for (const ChannelTwice& t : contents.channelsTwice)
    words.push_back("record " + std::to_string(t.second) + " (channel " + twoDigits(t.channel) +
                    " a second time)");
  base.leftOut = channelList(words);
  return base;
}

// One field of a row: the value the opened file held where the row keeps it unchanged, else
// the text checked as the record form checks it.
std::string fieldOf(const json& row, const char* field, const std::optional<std::string>& kept,
                    const std::string& channel) {
  const std::string text = textField(row, field);
  // Unchanged text skips the check, so a value the form would refuse survives a save that does not
  // touch it. Without an old memory the text is always checked.
  if (kept && text == *kept) return *kept;
  const CellCheck c = checkCell(field, text);
  if (!c.ok()) throw Refusal{422, "channel " + channel + ": " + c.reason};
  return c.value;
}

// Builds one memory from a row, with the old memory its "from" names as the source of unchanged
// values. The old memory is pointed to inside base, not copied, so base must outlive the call.
Memory memoryOf(const json& row, const BaseFile* base) {
  const CellCheck channel = checkCell("channel", textField(row, "channel"));
  if (!channel.ok()) throw Refusal{422, "a row's channel: " + channel.reason};
  const std::optional<Memory>* from = nullptr;
  // A "from" that is no valid channel is not refused: the row then counts as new and each of its
  // cells is checked. The same holds when the file had nothing on that channel.
  if (const CellCheck f = checkCell("channel", textField(row, "from")); base && f.ok())
    from = &base->channels[static_cast<std::size_t>(std::stoi(f.value))];
  const Memory* old = from && *from ? &**from : nullptr;
  const std::optional<GridTexts> was = old ? std::optional(gridTexts(*old)) : std::nullopt;
  using Kept = std::optional<std::string>;
  const auto kept = [&was](std::string GridTexts::*field) {
    return was ? Kept((*was).*field) : Kept();
  };
  Memory m;
  m.inUse = true;
  m.channel = std::stoi(channel.value);
  const std::string& ch = channel.value;
  const std::string frequency = fieldOf(row, "frequency", kept(&GridTexts::frequency), ch);
  // "14.2250" becomes "14" + "2250", so 142250 * 10 = 1422500, in tens of hertz. The cut is at
  // fixed places and needs two characters before the point.
  m.frequency = std::stol(frequency.substr(0, 2) + frequency.substr(3)) * 10;
  const std::string mode = fieldOf(row, "mode", kept(&GridTexts::mode), ch);
  m.mode = findMode(padRight(mode, 4));
  // Relies on findMode knowing each mode that checkMode passes: a miss then means the text was
  // kept from the old memory, so old is set. The filter below works the same way.
  if (!m.mode) m.otherMode = old->otherMode;
  const std::string filter = fieldOf(row, "filter", kept(&GridTexts::filter), ch);
  m.filter = findFilter(filter);
  if (!m.filter) m.otherFilter = old->otherFilter;
  const std::string tag = fieldOf(row, "tag", kept(&GridTexts::tag), ch);
  // An unchanged tag is copied from the old memory rather than from the grid's text, which was
  // trimmed and turned into UTF-8. A changed one is padded to the full length.
  m.tag = was && tag == was->tag ? old->tag : padRight(tag, kTagLength);
  return m;
}

std::vector<Memory> memoriesOf(const json& rows, const BaseFile* base) {
  // There cannot be more rows than channels, as each channel may appear once.
  if (!rows.is_array() || rows.size() > static_cast<std::size_t>(kLastChannel) + 1)
    throw Refusal{400, "the rows are missing"};
  std::array<bool, kLastChannel + 1> taken{};
  std::vector<Memory> memories;
  for (const json& row : rows) {
    if (!row.is_object()) throw Refusal{400, "a row is no object"};
    Memory m = memoryOf(row, base);
    // exchange sets the flag and returns what it was, so the second row of a channel is the one
    // refused. checkChannel has already kept the index within the array.
    if (std::exchange(taken[static_cast<std::size_t>(m.channel)], true))
      throw Refusal{422, "channel " + twoDigits(m.channel) + " is in two rows"};
    memories.push_back(std::move(m));
  }
  // The file gets its records in channel order, whatever order the page sent them in.
  std::sort(memories.begin(), memories.end(),
            [](const Memory& a, const Memory& b) { return a.channel < b.channel; });
  return memories;
}

// The version is read back from the file now in place, so the page can save again without opening
// it anew.
GridSaved answered(const std::filesystem::path& path, int records, bool keptBackup) {
  const std::string name = path.filename().string();
  return {200, json{{"saved", name},
                    {"records", records},
                    {"backup", keptBackup ? json(backupName(name)) : json(nullptr)},
                    {"version", fileVersion(path)}}};
}

GridSaved save(const std::filesystem::path& dir, const json& request, MemoryStore* held) {
  std::string why;
  const auto path = memoryFilePath(dir, textField(request, "name"), why);
  if (!path) throw Refusal{400, why};
  const std::string name = path->filename().string();
  const std::string version = textField(request, "version");
  // A new file's rows are checked before its name is claimed; a file's own under its lock.
  if (version.empty() && fileExists(*path))
    throw Refusal{409, name + " exists already; open it to change it, or choose another name"};
  const json rows = request.contains("rows") ? request["rows"] : json();
  // Run for its refusals alone, with the result dropped; the rows are built again below for the
  // writing.
  if (version.empty()) memoriesOf(rows, nullptr);
  MemoryStore own(dir);
  // A file a page holds open is saved through its store, whose lock the save takes over.
  MemoryStore& store = held && held->file.isOpen() && held->file.path == *path ? *held : own;
  // Decides how the store is left: one that a page holds stays open after the save, while the
  // local one is closed.
  const bool holding = &store == held;
  // Comes before readBase, so that the version is compared with the lock taken and no other save
  // can slip in between the comparison and the replacement.
  beginNewFile(store, padRight(name, kFileNameWidth));
  try {
    std::optional<BaseFile> base;
    if (!version.empty()) base = readBase(*path, version);
    // The first try is answered with askLeaveOut set; the page may then send the same rows with
    // "leaveOut", and the save goes on without those records.
    if (base && !base->leftOut.empty() && !flagField(request, "leaveOut"))
      throw Refusal{409,
                    name + " holds " + base->leftOut +
                        ", which the grid cannot show; saved, the file is without them",
                    true};
    const std::vector<Memory> memories = memoriesOf(rows, base ? &*base : nullptr);
    for (const Memory& m : memories) {
      // appendRecord takes its record from the store's entry fields, so they are filled anew
      // before each call.
      store.entryFields = entryFieldsOf(toRecord(m));
      appendRecord(store);
    }
    const bool keptBackup = newFileKeepsBackup(store);
    finishNewFile(store);
    if (!holding) closeMemoryFile(store);
    return answered(*path, static_cast<int>(memories.size()), keptBackup);
  } catch (...) {
    // The file stays as it was (and open, where a page holds it); a name claimed is given back.
    if (holding)
      abandonNewFile(store);
    else
      closeMemoryFile(store);
    // Passed on after the clean-up, so that saveMemoryGrid can still tell a Refusal from a Fault
    // and answer each in its own way.
    throw;
  }
}

}  // namespace

// The one way into the checks, for single cells and for a save alike, so both apply the same
// rules. An unknown field name is refused rather than let through.
CellCheck checkCell(std::string_view field, std::string_view text) {
  if (field == "frequency") return checkFrequency(text);
  if (field == "mode") return checkMode(text);
  if (field == "filter") return checkFilter(text);
  if (field == "tag") return checkTag(text);
  if (field == "channel") return checkChannel(text);
  return refused("no such field");
}

// The length, a dash and the hash in 16 hex digits; no bytes at all give "0-cbf29ce484222325".
// Versions are compared as text, so a change of this form makes those that open pages hold out of
// date.
std::string memoryVersion(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ULL;  // FNV-1a: a change of the file, not a secret
  for (const char c : bytes) {
    // Through an unsigned byte, since a negative char would be widened with ones and change the
    // upper bits of the hash as well.
    h ^= static_cast<std::uint8_t>(c);
    h *= 1099511628211ULL;
  }
  // Sixteen hex digits and the closing null.
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(h));
  return std::to_string(bytes.size()) + "-" + text.data();
}

std::string memoryFileBytes(const std::filesystem::path& path) {
  return readPlainFile(path, static_cast<std::size_t>(kMaxRecords) * kRecordSize);
}

std::string fileVersion(const std::filesystem::path& path) {
  return memoryVersion(memoryFileBytes(path));
}

// Finds out by trying the lock. The answer is good for the moment of the call only, which is why a
// save takes the lock itself rather than relying on this.
std::string heldElsewhere(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  try {
    // A link or anything but a regular file gets the empty answer without being opened.
    if (!isRegularFile(path) || isLink(path)) return "";
    if (!openRecordFile(path, name)->lock()) return name + " is open in another program";
  } catch (const Fault& f) {
    return f.what();
  }
  return "";
}

GridSaved saveMemoryGrid(const std::filesystem::path& dir, std::string_view request,
                         MemoryStore* held) {
  const auto refusal = [](int status, const std::string& reason, bool ask = false) {
    json answer = {{"error", reason}};
    if (ask) answer["askLeaveOut"] = true;
    return GridSaved{status, answer};
  };
  std::string why;
  // Text that does not parse comes back as a discarded value, with the reason in why, and is told
  // apart from valid JSON that is no object.
  const json r = pageJson(request, &why);
  if (r.is_discarded()) return refusal(400, "the request is " + why);
  if (!r.is_object()) return refusal(400, "the request is no JSON object");
  try {
    return save(dir, r, held);
  } catch (const Refusal& f) {
    // Handlers are tried in order: standing before Fault, this one answers 409 without asking
    // isFileRefusal.
    return refusal(f.status, f.reason, f.askLeaveOut);
  } catch (const BackupRefused& f) {
    return refusal(409, std::string(f.what()) + "; the file is as it was");
  } catch (const Fault& f) {
    // 409 where the fault is a refusal about the file, 500 for other faults.
    return refusal(isFileRefusal(f) ? 409 : 500, std::string(f.what()) + "; the file is as it was");
  }
}

}  // namespace paragon::web
