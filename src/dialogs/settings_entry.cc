#include "dialogs/settings_entry.h"

#include "foundations/field_text.h"
#include "platform/colours.h"
#include "platform/program_end.h"
#include "platform/whole_file.h"
#include "screen/field_editor.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {

// The row under the entry box and its question: why an entry is refused goes there.
constexpr int kEntryNoticeRow = 20;

// Edits a delay field until it holds a delay within the bound; the field shows `shown` until
// the operator types, and an empty one takes the default.
std::string delayEntry(Ui& ui, int row, std::string_view name, const std::string& shown,
                       const std::string& standard, float most) {
  for (;;) {
    const std::string initial = padRight(trimRight(shown), 4).substr(0, 4);
    std::string text = initial;
    editField(ui, text, 4, row, 43, FirstKey::Replaces);
    if (text == initial)
      text = shown;  // untouched: the default as it is given
    else if (keepOnly(text, std::string(kDigits) + ".").empty())
      text = standard;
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

void loadUserSettings(Ui& ui, const std::filesystem::path& dir, UserSettings& settings,
                      bool setup) {
  if (!userSettingsFileThere(dir)) {
    userDataEntry(ui, dir, settings);
  } else {
    UserSettings current = parseUserSettings(readWholeFile(dir / kSettingsFileName));
    // A value beyond the limits is not the end: the entry screen shows the file's values and
    // why they cannot be used.
    if (const std::string problem = settingsProblem(current); !problem.empty())
      userDataEntry(ui, dir, settings, &current,
                    std::string(kSettingsFileName) + ": " + problem +
                        "; correct it here and the file is written again");
    else if (setup)
      userDataEntry(ui, dir, settings, &current);
    else
      settings = current;
  }
  finishUserSettings(settings);
}

void userDataEntry(Ui& ui, const std::filesystem::path& dir, UserSettings& settings,
                   const UserSettings* current, const std::string& reason) {
  const SettingsForm& f = ui.form.settings;
  setColours(ui, 7, 0);
  ui.screen.clear();
  printCentred(ui, 8, "PARAGON * User Data Entry *");
  const std::string shownCall =
      current ? padRight(trim(current->callSign), 10).substr(0, 10) : std::string(10, ' ');
  const std::string shownFast = current ? current->fastDelayText : std::string(kDefaultFastDelay);
  const std::string shownVoice =
      current ? current->voiceDelayText : std::string(kDefaultVoiceDelay);
  const std::string shownVerify = !current || current->verifyOn() ? "Y" : "N";
  for (;;) {
    drawBox(ui, {1, 25, 55, 10, 15}, {colour::kBlack, colour::kWhite},
            {colour::kBlack, colour::kWhite});
    printAt(ui, 11, 26, "        CallSign: __________ ");
    printAt(ui, 12, 26, "      Fast Delay: .477       ");
    printAt(ui, 13, 26, f.voiceLabel);
    printAt(ui, 14, 26, f.verifyLabel);
    if (current) {
      // The values in use stand in the fields.
      printAt(ui, 11, 44, shownCall);
      printAt(ui, 12, 44, padRight(trimRight(shownFast), 4).substr(0, 4));
      printAt(ui, 13, 44, padRight(trimRight(shownVoice), 4).substr(0, 4));
      printAt(ui, 14, 44, shownVerify);
    }
    if (!reason.empty()) showNotice(ui, reason);
    bool refused;
    std::string callSign, fast, voice, verify;
    do {
      callSign = shownCall;
      verify = shownVerify;
      editField(ui, callSign, 10, 11, 43, current ? FirstKey::Replaces : FirstKey::TypesOver);
      callSign = upperCase(callSign);
      keepOnly(callSign, std::string(kLettersAndBlank) + std::string(kDigits) + "/");
      refused = ui.form.steps.refusesCallSign(callSign);
      if (refused) {
        refuseEntry(ui, "a call sign holds letters, digits and /", kEntryNoticeRow);
        callSign = f.refusedMark;
      }
      printAt(ui, 11, 44, callSign);
      fast = delayEntry(ui, 12, "fast delay", shownFast, std::string(kDefaultFastDelay),
                        kMostFastDelay);
      voice = delayEntry(ui, 13, "voice delay", shownVoice, std::string(kDefaultVoiceDelay),
                         kMostVoiceDelay);
      editField(ui, verify, 1, 14, 43);
      verify = upperCase(verify) == "N" ? "N" : "Y";
      printAt(ui, 14, 44, verify);
    } while (refused);
    ui.form.steps.beforeSettingsQuestion(ui);
    int column = 80;
    const char answer = askKey(ui, 17, column, true, f.confirmPrompt, "YyNnXx");
    if (answer == 'X') {
      ui.form.steps.beforeSettingsQuestion(ui);
      ui.screen.clear();
      throw ProgramEnd{0, {}};
    }
    if (answer == 'N') continue;
    ui.form.steps.beforeSettingsWritten(ui);
    settings.callSign = callSign;
    settings.fastDelayText = fast;
    settings.voiceDelayText = voice;
    settings.verify = verify == "N" ? 0 : -1;
    writeUserSettings(dir, settings);
    return;
  }
}

}  // namespace paragon
