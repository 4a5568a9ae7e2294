#include "dialogs/settings_entry.h"

#include "foundations/field_text.h"
#include "platform/colours.h"
#include "platform/program_end.h"
#include "platform/whole_file.h"
#include "screen/field_editor.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {

// The entry box: its title above it, its four rows, the labels' column and the fields' (an
// entry field's column is the one before its first character).
constexpr int kTitleRow = 8;
constexpr Box kEntryBox{1, 25, 55, 10, 15};
constexpr ColourPair kEntryColours{colour::kBlack, colour::kWhite};
constexpr int kCallSignRow = 11, kFastDelayRow = 12, kVoiceDelayRow = 13, kVerifyRow = 14;
constexpr int kLabelColumn = 26;
constexpr int kEntryColumn = 43;
constexpr int kValueColumn = kEntryColumn + 1;
constexpr std::size_t kDelayWidth = 4;
// The question under the box, and the row under it: why an entry is refused goes there.
constexpr int kQuestionRow = 17;
constexpr int kEntryNoticeRow = 20;

// Edits a delay field until it holds a delay within the bound; the field shows `shown` until
// the operator types, and an empty one takes the default.
std::string delayEntry(Ui& ui, int row, std::string_view name, const std::string& shown,
                       const std::string& standard, float most) {
  for (;;) {
    const std::string initial = padRight(trimRight(shown), kDelayWidth).substr(0, kDelayWidth);
    std::string text = initial;
    editField(ui, text, kDelayWidth, row, kEntryColumn, FirstKey::Replaces);
    if (text == initial)
      text = shown;  // untouched: the default as it is given
    else if (keepOnly(text, std::string(kDigits) + ".").empty())
      text = standard;
    if (readNumber(text) <= most) {
      printAt(ui, row, kValueColumn, text);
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
  setColours(ui, kPlainText);
  ui.screen.clear();
  printCentred(ui, kTitleRow, "PARAGON * User Data Entry *");
  const std::string shownCall =
      current ? padRight(trim(current->callSign), kCallSignWidth).substr(0, kCallSignWidth)
              : std::string(kCallSignWidth, ' ');
  const std::string shownFast = current ? current->fastDelayText : std::string(kDefaultFastDelay);
  const std::string shownVoice =
      current ? current->voiceDelayText : std::string(kDefaultVoiceDelay);
  const std::string shownVerify = !current || current->verifyOn() ? "Y" : "N";
  for (;;) {
    drawBox(ui, kEntryBox, kEntryColours, kEntryColours);
    printAt(ui, kCallSignRow, kLabelColumn, "        CallSign: __________ ");
    printAt(ui, kFastDelayRow, kLabelColumn, "      Fast Delay: .477       ");
    printAt(ui, kVoiceDelayRow, kLabelColumn, f.voiceLabel);
    printAt(ui, kVerifyRow, kLabelColumn, f.verifyLabel);
    if (current) {
      // The values in use stand in the fields.
      printAt(ui, kCallSignRow, kValueColumn, shownCall);
      printAt(ui, kFastDelayRow, kValueColumn,
              padRight(trimRight(shownFast), kDelayWidth).substr(0, kDelayWidth));
      printAt(ui, kVoiceDelayRow, kValueColumn,
              padRight(trimRight(shownVoice), kDelayWidth).substr(0, kDelayWidth));
      printAt(ui, kVerifyRow, kValueColumn, shownVerify);
    }
    if (!reason.empty()) showNotice(ui, reason);
    bool refused;
    std::string callSign, fast, voice, verify;
    do {
      callSign = shownCall;
      verify = shownVerify;
      editField(ui, callSign, kCallSignWidth, kCallSignRow, kEntryColumn,
                current ? FirstKey::Replaces : FirstKey::TypesOver);
      callSign = upperCase(callSign);
      keepOnly(callSign, std::string(kLettersAndBlank) + std::string(kDigits) + "/");
      refused = ui.form.steps.refusesCallSign(callSign);
      if (refused) {
        refuseEntry(ui, "a call sign holds letters, digits and /", kEntryNoticeRow);
        callSign = f.refusedMark;
      }
      printAt(ui, kCallSignRow, kValueColumn, callSign);
      fast = delayEntry(ui, kFastDelayRow, "fast delay", shownFast, std::string(kDefaultFastDelay),
                        kMostFastDelay);
      voice = delayEntry(ui, kVoiceDelayRow, "voice delay", shownVoice,
                         std::string(kDefaultVoiceDelay), kMostVoiceDelay);
      editField(ui, verify, 1, kVerifyRow, kEntryColumn);
      verify = upperCase(verify) == "N" ? "N" : "Y";
      printAt(ui, kVerifyRow, kValueColumn, verify);
    } while (refused);
    ui.form.steps.beforeSettingsQuestion(ui);
    int column = kCentred;
    const char answer = askKey(ui, kQuestionRow, column, true, f.confirmPrompt, "YyNnXx");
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
