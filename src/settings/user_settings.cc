/*
 * Reads, checks and writes the settings line: three texts and a verify number, parted by commas.
 * Reading goes from readUserSettings through parseUserSettings, where LineReader takes the items
 * in order, to finishUserSettings, which checks the delays and turns their texts into numbers. The
 * delays stay as text beside their numeric values, and formatUserSettings writes those texts, not
 * the numbers. The numeric delays are not set until finishUserSettings has run.
 */
#include "settings/user_settings.h"

#include <algorithm>

#include "foundations/field_text.h"
#include "platform/fault.h"
#include "platform/record_file.h"
#include "platform/whole_file.h"

namespace paragon {
namespace {

const std::string kFile(kSettingsFileName);

[[noreturn]] void itemMissing() {
  throw Fault(errc::kInputPastEnd, kFile,
              "a line has fewer than four items; correct or delete the file");
}

// One line's four items as sequential input reads them: three texts (quoted, or up to the
// next comma), each followed by a comma, and an integer.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  std::string text() {
    skipBlanks();
    std::string value;
    if (pos_ < line_.size() && line_[pos_] == '"') {
      // A quoted text is taken as it stands, blanks and commas included, so "8.1 " keeps its last
      // blank; an unquoted one is trimmed.
      const auto close = line_.find('"', pos_ + 1);
      if (close == std::string_view::npos) itemMissing();
      value = std::string(line_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      skipBlanks();
    } else {
      // With no comma left, find gives npos and min makes it the line's end, so the comma check
      // below raises the error.
      const auto comma = std::min(line_.find(',', pos_), line_.size());
      value = trim(line_.substr(pos_, comma - pos_));
      pos_ = comma;
    }
    if (pos_ >= line_.size() || line_[pos_] != ',') itemMissing();
    ++pos_;
    return value;
  }

  int number() {
    skipBlanks();
    if (pos_ >= line_.size()) itemMissing();
    std::size_t end = pos_;
    if (line_[end] == '-' || line_[end] == '+') ++end;
    const std::size_t digitsFrom = end;
    while (end < line_.size() && line_[end] >= '0' && line_[end] <= '9') ++end;
    // Only blanks may follow the digits: "-1 " passes, while "-1x" or a lone sign raises the
    // error.
    if (end == digitsFrom || line_.substr(end).find_first_not_of(' ') != std::string_view::npos)
      throw Fault(errc::kTypeMismatch, kFile,
                  "the verify item is not a number; correct or delete the file");
    // Only whether it is zero matters; a number too large for an int is simply "on".
    return readNumber(line_.substr(pos_, end - pos_)) == 0 ? 0 : -1;
  }

 private:
  void skipBlanks() {
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
  }
  std::string_view line_;
  std::size_t pos_ = 0;
};

UserSettings readLine(std::string_view line) {
  LineReader in(line);
  UserSettings s;
  s.callSign = in.text();
  s.fastDelayText = in.text();
  s.voiceDelayText = in.text();
  s.verify = in.number();
  return s;
}

// A delay read from the file that no radio needs would make every key cost hours.
std::string delayProblem(const std::string& text, const char* what, float most) {
  const double seconds = readNumber(text);
  if (seconds >= 0 && seconds <= most) return {};
  return std::string("the ") + what + " of " + trim(text) + " seconds is outside 0 to " +
         rightAligned(static_cast<long long>(most), 0);
}

}  // namespace

std::string settingsProblem(const UserSettings& s) {
  std::string problem = delayProblem(s.fastDelayText, "fast delay", kMostFastDelay);
  if (problem.empty()) problem = delayProblem(s.voiceDelayText, "voice delay", kMostVoiceDelay);
  return problem;
}

void finishUserSettings(UserSettings& s) {
  // The check comes first, so a refused delay leaves the settings as they were.
  if (const std::string problem = settingsProblem(s); !problem.empty())
    throw Fault(errc::kIllegalFunctionCall, kFile,
                problem + "; correct it or delete the file to enter the settings again");
  // The call sign has ten places on every screen; a longer one in the file is cut to them.
  s.callSign = trim(s.callSign).substr(0, kCallSignWidth);
  s.fastDelay = static_cast<float>(readNumber(s.fastDelayText));
  s.voiceDelay = static_cast<float>(readNumber(s.voiceDelayText));
}

UserSettings parseUserSettings(std::string_view text) {
  UserSettings last;
  std::size_t start = 0;
  // Each line with content is parsed, so a bad line raises its error even when a good one follows
  // it.
  while (start < text.size()) {
    auto end = text.find('\n', start);
    // The last line may lack its line end.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line of blanks or the DOS end-of-file mark 0x1A is passed over; parsed, it would raise the
    // error for missing items.
    if (line.find_first_not_of(" \x1a") != std::string_view::npos) last = readLine(line);
    start = end + 1;
  }
  return last;
}

std::string formatUserSettings(const UserSettings& s) {
  return "\"" + s.callSign + "\",\"" + s.fastDelayText + "\",\"" + s.voiceDelayText + "\"," +
         (s.verifyOn() ? "-1" : "0") + "\r\n";
}

void writeUserSettings(const std::filesystem::path& dir, const UserSettings& settings) {
  writeWholeFile(dir / kFile, formatUserSettings(settings));
}

bool userSettingsFileThere(const std::filesystem::path& dir) {
  std::error_code ec;
  // With ec, a failed query gives false instead of an exception, and fileExists below decides.
  if (std::filesystem::is_directory(dir / kFile, ec))
    throw Fault(errc::kPathAccessError, kFile,
                "a folder has the settings file's name; rename or remove it");
  return fileExists(dir / kFile);
}

UserSettings readUserSettings(const std::filesystem::path& dir) {
  UserSettings settings;
  // A file that is there replaces both defaults, even one without lines, whose texts come out
  // empty.
  settings.fastDelayText = std::string(kDefaultFastDelay);
  settings.voiceDelayText = std::string(kDefaultVoiceDelay);
  if (userSettingsFileThere(dir)) settings = parseUserSettings(readWholeFile(dir / kFile));
  finishUserSettings(settings);
  return settings;
}

}  // namespace paragon
