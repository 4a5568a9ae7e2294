#pragma once
// The memories page's edits: a cell of the grid checked with the record form's rules, and the
// grid saved as the programs save a memory file (its lock taken, the old file kept as its .BAK,
// the new one put in its place by one rename). Nothing typed is changed in silence: an entry
// the form would have cut down (a character dropped, a digit past the 100 Hz) is refused.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace paragon {
struct MemoryStore;
}

namespace paragon::web {

// A cell's text checked: its value as the grid shows it ("14.2250", "USB", "2.4", "FT8 20",
// "07"), or the reason it is refused.
struct CellCheck {
  std::string value;
  std::string reason;
  bool ok() const { return reason.empty(); }
};
// `field` is "frequency", "mode", "filter", "tag" or "channel".
CellCheck checkCell(std::string_view field, std::string_view text);

// The version of a file's bytes the page edits: a save refuses a file that changed since.
std::string memoryVersion(std::string_view bytes);
// The bytes of the memory file at `path` as the pages read one: a plain file, never a link, a
// FIFO or a device, of at most 62 records (a larger one is refused with its size); its fault.
std::string memoryFileBytes(const std::filesystem::path& path);
// The version of the memory file at `path` as it is now.
std::string fileVersion(const std::filesystem::path& path);

// Why a memory file cannot be changed now (another program holds it open), or empty.
std::string heldElsewhere(const std::filesystem::path& path);

// A save's outcome as the page is answered: the HTTP status and its JSON, or its reason.
struct GridSaved {
  int status = 200;  // 200 saved; 409 refused as things stand; 422 a row refused
  // {"saved":..,"records":..,"backup":..,"version":..}, or {"error":..} with "askLeaveOut"
  // where the operator may agree to save without what the grid cannot show.
  nlohmann::json body;
};
// Saves the rows of a page's request into its file in `dir`:
//   {"name":"MINE.PMF","version":"<of the file opened>" ("" for a new file),
//    "rows":[{"channel":"15","from":"15","frequency":"14.0740","mode":"USB","filter":"2.4",
//             "tag":"FT8 20"}, ...], "leaveOut":false}
// A row is a channel in use; "from" names the channel of the opened file it came from, whose
// values it may keep as the file held them (a mode the radio does not know, a tag's other
// characters); any value changed must pass checkCell. A file with records that cannot be
// read, or channels held twice, is saved without them only when "leaveOut" is set.
// `held`: the file as a page holds it open (its lock), which the save takes over and, saved,
// goes on holding; as it was when the save is refused.
GridSaved saveMemoryGrid(const std::filesystem::path& dir, std::string_view request,
                         MemoryStore* held = nullptr);

}  // namespace paragon::web
