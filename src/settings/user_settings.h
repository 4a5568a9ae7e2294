#pragma once
// The operator's call sign, the two pause settings and the verify switch, kept in
// "PARAGON.USR" in the current directory; the entry screen that writes it is settings_entry.h.
#include <filesystem>
#include <string>
#include <string_view>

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

// Why the settings cannot be used (a delay outside its bound), in words; empty when they can.
std::string settingsProblem(const UserSettings& s);
// Trims the call sign and sets the two delays from their texts; a delay outside its bound
// raises its error.
void finishUserSettings(UserSettings& s);
// Whether "PARAGON.USR" is in `dir`; a folder of its name is refused.
bool userSettingsFileThere(const std::filesystem::path& dir);

// Reads "PARAGON.USR" in `dir` as the programs with a screen do, without one: the entry
// screen's defaults when there is no file.
UserSettings readUserSettings(const std::filesystem::path& dir);

// Writes the file whole, replacing it only once the new one is on the disk.
void writeUserSettings(const std::filesystem::path& dir, const UserSettings& settings);

}  // namespace paragon
