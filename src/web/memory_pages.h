#pragma once
// The memories page's data: the memory files of the station's folder, and one file's 62
// channels as the grid shows them, read as paragon-pmf reads a file (nothing trusted, the
// damaged records and the channels held twice named).
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace paragon {
struct Memory;
}

namespace paragon::web {

// A memory's cells as the grid shows them and a page sends them back unchanged: "14.2250",
// "USB", "2.4", and the tag in UTF-8 without its trailing blanks.
struct GridTexts {
  std::string frequency, mode, filter, tag;
};
GridTexts gridTexts(const Memory& m);

// A time as the pages show one, in this computer's time zone: "2026-12-22 09:15".
std::string localDateText(std::time_t t);

// The folder's PMF files: [{"name":"PARAGON.PMF","records":12,"date":"2026-12-22 09:15"}].
nlohmann::json memoryFilesListing(const std::filesystem::path& dir);
// The path of a memory file named as the programs name one (eight characters and ".PMF"), in
// `dir`; nothing, with the reason, for any other name (a path included).
std::optional<std::filesystem::path> memoryFilePath(const std::filesystem::path& dir,
                                                    std::string_view name, std::string& why);
// {"name":..,"version":..,"rows":[62 of {"channel":"07","inUse":true,"frequency":"14.2250",
// "mode":"USB","filter":"2.4","tag":"FT8 20"}],"damaged":[{"record":3,"reason":..}],
// "twice":[..]}, and "readOnly" with the reason while another program holds the file open.
// Raises the Fault of a file that cannot be read.
nlohmann::json memoryGrid(const std::filesystem::path& path);
// A CSV read as paragon-pmf import reads it, as a grid for a new file: {"rows":[62, those in
// use with the "line" they came from],"refused":[{"line":..,"reason":..}],"notices":[{"line":..,
// "text":..}],"fileNotices":[..]}, or {"error":..} for a CSV that cannot be read at all.
nlohmann::json importedGrid(std::string_view csv);
// The file as CSV, as paragon-pmf exports it; nothing, with the reason, when a record cannot be
// exported. Raises the Fault of a file that cannot be read.
std::optional<std::string> memoryCsv(const std::filesystem::path& path, std::string& why);

}  // namespace paragon::web
