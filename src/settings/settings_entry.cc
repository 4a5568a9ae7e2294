/*
 * Fills the user settings from the file in the given folder or, when there is none, from an entry
 * screen that then writes it. The screen asks its fields again until the call sign is accepted,
 * and starts over when the closing question is answered N. Y stores and writes the values, while X
 * leaves by throwing a ProgramEnd, with nothing stored. loadUserSettings passes the result of
 * either way through finishUserSettings.
 */
#include "settings/settings_entry.h"

#include "foundations/field_editor.h"
#include "foundations/field_text.h"
#include "foundations/screen_ops.h"
#include "platform/colours.h"
#include "platform/program_end.h"
#include "platform/whole_file.h"

namespace paragon {
namespace {

// The row under the entry box and its question: why an entry is refused goes there.
constexpr int kEntryNoticeRow = 20;

// Edits a delay field until it holds a delay within the bound; an empty one takes the default.
std::string delayEntry(Ui& ui, int row, std::string_view name, const std::string& standard,
                       float most) {
  for (;;) {
    std::string text(4, ' ');
    editField(ui, text, 4, row, 43);
    // Only digits and points survive, so no minus sign can remain and the upper bound is the one
    // range to test. The default passes through the same test.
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

void loadUserSettings(Ui& ui, const std::filesystem::path& dir, UserSettings& settings) {
  if (userSettingsFileThere(dir)) {
    settings = parseUserSettings(readWholeFile(dir / kSettingsFileName));
  } else {
    userDataEntry(ui, dir, settings);
  }
  finishUserSettings(settings);
}

void userDataEntry(Ui& ui, const std::filesystem::path& dir, UserSettings& settings) {
  const SettingsForm& f = ui.form.settings;
  setColours(ui, 7, 0);
  ui.screen.clear();
  printCentred(ui, 8, "PARAGON * User Data Entry *");
  for (;;) {
    drawBox(ui, {1, 25, 55, 10, 15}, {colour::kBlack, colour::kWhite},
            {colour::kBlack, colour::kWhite});
    printAt(ui, 11, 26, "        CallSign: __________ ");
    printAt(ui, 12, 26, "      Fast Delay: .477       ");
    printAt(ui, 13, 26, f.voiceLabel);
    printAt(ui, 14, 26, f.verifyLabel);
    bool refused;
    std::string callSign, fast, voice, verify;
    // A refused call sign does not end the round: the delays and the verify flag are still asked,
    // and then all four again from their starting values.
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
      // Anything but N counts as Y, an emptied field included.
      verify = upperCase(verify) == "N" ? "N" : "Y";
      printAt(ui, 14, 44, verify);
    } while (refused);
    if (f.normalColoursBeforeQuestion) setColours(ui, 7, 0);
    // 80 is kCentred, which makes askKey centre the prompt; it writes the column used back, so a
    // variable is needed.
    int column = 80;
    const char answer = askKey(ui, 17, column, true, f.confirmPrompt, "YyNnXx");
    if (answer == 'X') {
      if (f.normalColoursBeforeQuestion) setColours(ui, 7, 0);
      ui.screen.clear();
      throw ProgramEnd{0, {}};
    }
    // Back to the top of the outer loop, where the box and its placeholders are drawn over the old
    // answers.
    if (answer == 'N') continue;
    if (f.hidesCursorBeforeWriting) ui.screen.showCursor(false);
    // `settings` is first touched here, after a Y.
    settings.callSign = callSign;
    settings.fastDelayText = fast;
    settings.voiceDelayText = voice;
    settings.verify = verify == "N" ? 0 : -1;
    writeUserSettings(dir, settings);
    return;
  }
}

}  // namespace paragon
