#include "settings/user_settings.h"

#include <algorithm>

#include "foundations/field_editor.h"
#include "foundations/field_text.h"
#include "foundations/screen_ops.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/record_file.h"
#include "platform/whole_file.h"

namespace paragon {
namespace {

const std::string kFile(kSettingsFileName);
// The row under the entry box and its question: why an entry is refused goes there.
constexpr int kEntryNoticeRow = 20;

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
      const auto close = line_.find('"', pos_ + 1);
      if (close == std::string_view::npos) itemMissing();
      value = std::string(line_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      skipBlanks();
    } else {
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
float checkedDelay(const std::string& text, const char* what, float most) {
  const double seconds = readNumber(text);
  if (seconds < 0 || seconds > most)
    throw Fault(errc::kIllegalFunctionCall, kFile,
                std::string("the ") + what + " of " + trim(text) + " seconds is outside 0 to " +
                    rightAligned(static_cast<long long>(most), 0) +
                    "; correct it or delete the file to enter the settings again");
  return static_cast<float>(seconds);
}

void finish(UserSettings& s) {
  // The call sign has ten places on every screen; a longer one in the file is cut to them.
  s.callSign = trim(s.callSign).substr(0, kCallSignWidth);
  s.fastDelay = checkedDelay(s.fastDelayText, "fast delay", kMostFastDelay);
  s.voiceDelay = checkedDelay(s.voiceDelayText, "voice delay", kMostVoiceDelay);
}

// Edits a delay field until it holds a delay within the bound; an empty one takes the default.
std::string delayEntry(Ui& ui, int row, std::string_view name, const std::string& standard,
                       float most) {
  for (;;) {
    std::string text(4, ' ');
    editField(ui, text, 4, row, 43);
    if (keepOnly(text, std::string(kDigits) + ".").empty()) text = standard;
    if (readNumber(text) <= most) {
      printAt(ui, row, 44, text);
      return text;
    }
    refuseEntry(ui,
                "the " + std::string(name) + " is " +
                    rightAligned(static_cast<long long>(most), 0) + " seconds at most",
                kEntryNoticeRow);
  }
}

}  // namespace

UserSettings parseUserSettings(std::string_view text) {
  UserSettings last;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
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

namespace {

// Whether there is a settings file to read; a folder of its name is refused.
bool settingsFileThere(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir / kFile, ec))
    throw Fault(errc::kPathAccessError, kFile,
                "a folder has the settings file's name; rename or remove it");
  return fileExists(dir / kFile);
}

}  // namespace

void loadUserSettings(Ui& ui, const std::filesystem::path& dir, UserSettings& settings) {
  if (settingsFileThere(dir)) {
    settings = parseUserSettings(readWholeFile(dir / kFile));
  } else {
    userDataEntry(ui, dir, settings);
  }
  finish(settings);
}

UserSettings readUserSettings(const std::filesystem::path& dir) {
  UserSettings settings;
  settings.fastDelayText = std::string(kDefaultFastDelay);
  settings.voiceDelayText = std::string(kDefaultVoiceDelay);
  if (settingsFileThere(dir)) settings = parseUserSettings(readWholeFile(dir / kFile));
  finish(settings);
  return settings;
}

void userDataEntry(Ui& ui, const std::filesystem::path& dir, UserSettings& settings) {
  const SettingsForm& f = ui.form.settings;
  setColours(ui, 7, 0);
  ui.screen.clear();
  printCentred(ui, 8, "PARAGON * User Data Entry *");
  for (;;) {
    drawBox(ui, 1, 25, 55, 10, 15, 0, 7, 0, 7);
    printAt(ui, 11, 26, "        CallSign: __________ ");
    printAt(ui, 12, 26, "      Fast Delay: .477       ");
    printAt(ui, 13, 26, f.voiceLabel);
    printAt(ui, 14, 26, f.verifyLabel);
    bool refused;
    std::string callSign, fast, voice, verify;
    do {
      callSign = std::string(10, ' ');
      verify = "Y";
      editField(ui, callSign, 10, 11, 43);
      callSign = upperCase(callSign);
      keepOnly(callSign, std::string(kLettersAndBlank) + std::string(kDigits) + "/");
      refused = f.refusesOnlyEmpty ? callSign.empty() : callSign == std::string(10, ' ');
      if (refused) {
        refuseEntry(ui, "a call sign holds letters, digits and /", kEntryNoticeRow);
        callSign = f.refusedMark;
      }
      printAt(ui, 11, 44, callSign);
      fast = delayEntry(ui, 12, "fast delay", std::string(kDefaultFastDelay), kMostFastDelay);
      voice = delayEntry(ui, 13, "voice delay", std::string(kDefaultVoiceDelay), kMostVoiceDelay);
      editField(ui, verify, 1, 14, 43);
      verify = upperCase(verify) == "N" ? "N" : "Y";
      printAt(ui, 14, 44, verify);
    } while (refused);
    if (f.normalColoursBeforeQuestion) setColours(ui, 7, 0);
    int column = 80;
    const char answer = askKey(ui, 17, column, true, f.confirmPrompt, "YyNnXx");
    if (answer == 'X') {
      if (f.normalColoursBeforeQuestion) setColours(ui, 7, 0);
      ui.screen.clear();
      throw ProgramEnd{0, {}};
    }
    if (answer == 'N') continue;
    if (f.hidesCursorBeforeWriting) ui.screen.showCursor(false);
    settings.callSign = callSign;
    settings.fastDelayText = fast;
    settings.voiceDelayText = voice;
    settings.verify = verify == "N" ? 0 : -1;
    writeUserSettings(dir, settings);
    return;
  }
}

}  // namespace paragon
