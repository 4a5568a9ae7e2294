#pragma once
// The operator's call sign, the two pause settings and the verify switch, kept in
// "PARAGON.USR" in the current directory, and the entry screen that writes it.
#include <filesystem>
#include <string>
#include <string_view>

#include "foundations/ui.h"

namespace paragon {

inline constexpr std::string_view kSettingsFileName = "PARAGON.USR";
inline constexpr std::size_t kCallSignWidth = 10;
// The longest pauses accepted. The fast delay paces every command character: a radio takes a
// key well within a second (the calibration's longer choice is 0.9 s), so 5 s leaves room for
// the slowest and still lets a 62-channel save end within a quarter of an hour. The voice delay
// waits out a spoken announcement, which lasts seconds (the longer choice is 13.5 s).
inline constexpr float kMostFastDelay = 5.0f;
inline constexpr float kMostVoiceDelay = 60.0f;
// What the entry screen offers for an empty delay field.
inline constexpr std::string_view kDefaultFastDelay = ".477";
inline constexpr std::string_view kDefaultVoiceDelay = "8.1 ";

struct UserSettings {
  std::string callSign;
  std::string fastDelayText;
  std::string voiceDelayText;
  int verify = 0;  // -1 on, 0 off, as stored
  float fastDelay = 0;
  float voiceDelay = 0;
  bool verifyOn() const { return verify != 0; }
};

// Reads the settings from the file's text; the last line counts, an empty text gives empty
// values. A line that cannot be read raises its error (62 an item missing, 13 not a number).
UserSettings parseUserSettings(std::string_view text);
// The one line of the file, ended by CR LF.
std::string formatUserSettings(const UserSettings& s);

// Reads "PARAGON.USR" in `dir`, or runs the entry screen when it is missing; then trims the
// call sign and sets the two delays from their texts. eXit on the entry screen raises
// ProgramEnd.
void loadUserSettings(Ui& ui, const std::filesystem::path& dir, UserSettings& settings);

// Reads "PARAGON.USR" in `dir` as loadUserSettings does, without a screen: the entry
// screen's defaults when there is no file.
UserSettings readUserSettings(const std::filesystem::path& dir);

// The entry screen: asks for the four values and writes the file.
void userDataEntry(Ui& ui, const std::filesystem::path& dir, UserSettings& settings);

// Writes the file whole, replacing it only once the new one is on the disk.
void writeUserSettings(const std::filesystem::path& dir, const UserSettings& settings);

}  // namespace paragon
