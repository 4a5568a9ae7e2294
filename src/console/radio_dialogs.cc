#include "console/radio_dialogs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "console/channel_prompt.h"
#include "console/front_panel.h"
#include "console/torvek_form.h"
#include "foundations/field_text.h"
#include "memfile/memory.h"
#include "radio/radio_entries.h"
#include "radio/status_texts.h"
#include "screen/field_editor.h"
#include "screen/screen_ops.h"

namespace paragon::console {
namespace {

// The field typed after a prompt on the prompt line: its column is the prompt's last.
int fieldAfter(std::string_view prompt) {
  return kPrompt.column + static_cast<int>(prompt.size()) - 1;
}

// Whether the operator agrees; with the verify flag off every question counts as "Y".
Answer confirmAt(Console& c, int column, const std::string& question) {
  return confirm(c.ui, c.settings.verifyOn(), {kPrompt.row, column}, question);
}

// A month, day, hour or minute typed into the two columns after `column`; nothing when the
// operator leaves with Esc. A value out of range sounds the error tone and is asked again.
std::optional<std::string> twoDigitEntry(Console& c, int column, int low, int high,
                                         std::string_view what) {
  Ui& ui = c.ui;
  for (;;) {
    std::string text = "  ";
    const ExitCode code = editField(ui, text, 2, kPrompt.row, column);
    keepOnly(text, kDigits);
    const int value = static_cast<int>(readNumber(text));
    if (code == ExitCode::Esc) return std::nullopt;
    const bool inRange = value >= low && value <= high;
    if (!inRange) {
      refuseEntry(
          ui, std::string(what) + " are " + std::to_string(low) + " to " + std::to_string(high));
    } else if (text.empty()) {
      text = "00";
    } else if (text.size() == 1) {
      text.insert(0, "0");
    }
    printAt(ui, kPrompt.row, column + 1, text);
    if (inRange) return text;
  }
}

struct TwoDigits {
  int column, low, high;
  std::string_view what;  // "months", said when a value is refused
  // The highest value given the first field's (the days of a month), or none.
  int (*highAfter)(int first) = nullptr;
};

// The days a month can have; 29 in February, the year being unknown.
int daysIn(int month) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static constexpr int kMostDays = 31;
  return month >= 1 && month <= static_cast<int>(kDays.size())
             ? kDays[static_cast<std::size_t>(month - 1)]
             : kMostDays;
}

// The date or the time: a line with two two-digit fields, then "OK Y/N?" with the verify flag
// on (N asks for both again); nothing when the operator leaves with Esc.
std::optional<std::pair<std::string, std::string>> clockEntry(Console& c, std::string_view line,
                                                              TwoDigits first, TwoDigits second,
                                                              int okColumn) {
  for (;;) {
    printAtPlace(c.ui, kPrompt, line);
    clearToPromptEnd(c.ui);
    const auto a = twoDigitEntry(c, first.column, first.low, first.high, first.what);
    if (!a) return std::nullopt;
    const int high =
        second.highAfter ? second.highAfter(static_cast<int>(readNumber(*a))) : second.high;
    const auto b = twoDigitEntry(
        c, second.column, second.low, high,
        second.highAfter ? std::string("the days of month ") + *a : std::string(second.what));
    if (!b) return std::nullopt;
    const Answer ok = confirmAt(c, okColumn, "OK Y/N?");
    if (ok == Answer::Esc) return std::nullopt;
    if (ok == Answer::Yes) return std::pair{*a, *b};
  }
}

void sendKeys(Console& c, std::string_view keys) {
  for (char k : keys) sendKey(c.link, k);
}

// The date is stepped on the radio, each step given half as long again as a plain key.
constexpr float kSlowKeyDelays = 1.5f;
void sendSlowly(Console& c, char key, int times) {
  for (int i = 0; i < times; ++i) {
    sendRaw(c.link, key);
    waitSeconds(c.ui, kSlowKeyDelays * c.settings.fastDelay);
  }
}

void sendSteps(Console& c, int from, int to) {
  if (to > from) sendSlowly(c, 'Z', to - from);
  if (to < from) sendSlowly(c, 'Y', from - to);
}

}  // namespace

void setRadioDate(Console& c) {
  Ui& ui = c.ui;
  // Asked whatever the verify flag says.
  if (confirm(ui, true, kPrompt, "DATE: " + panelDateText(c) + " Change Y/N?") != Answer::Yes)
    return showSelectPrompt(ui);
  c.flags.dateShown = false;
  readStatus(c);
  const auto date = clockEntry(c, "DATE: Month [  ] Day [  ]", {23, 1, 12, "months"},
                               {32, 1, 31, "days", daysIn}, 37);
  if (!date) return showSelectPrompt(ui);
  const auto& [month, day] = *date;
  showWait(ui);
  sendKeys(c, displaySelection(c.status.display, ClockDisplay::Date) + "X;");
  sendSteps(c, c.status.month.value(), static_cast<int>(readNumber(month)));
  sendKey(c.link, '@');
  sendSteps(c, c.status.day.value(), static_cast<int>(readNumber(day)));
  sendSlowly(c, '@', 1);
  showSelectPrompt(ui);
}

void setRadioTime(Console& c) {
  Ui& ui = c.ui;
  if (confirmAt(c, kPrompt.column,
                "TIME: " + hourText(c.status) + ":" + minuteText(c.status) + " Change Y/N?") !=
      Answer::Yes)
    return showSelectPrompt(ui);
  readStatus(c);
  const auto time = clockEntry(c, "TIME: Hour [  ] Minutes [  ]", {22, 0, 23, "hours"},
                               {35, 0, 59, "minutes"}, 40);
  if (!time) return showSelectPrompt(ui);
  const auto& [hour, minutes] = *time;
  showWait(ui);
  sendKeys(c, displaySelection(c.status.display, ClockDisplay::Time) + "X;;" + hour + minutes);
  showSelectPrompt(ui);
}

void setAlphaTag(Console& c) {
  Ui& ui = c.ui;
  if (c.settings.verifyOn()) {
    const std::string tagShown = tagText(c.status, ui.form.statusDecoding);
    const std::string present = tagShown == std::string(kTagLength, ' ') ? "EMPTY  " : tagShown;
    if (askKeyAt(ui, kPrompt, true, "Present tag: \"" + present + "\" Change Y/N?", "YyNn") == 'N')
      return;
  }
  readStatus(c);
  // The "@" starts the radio's tag entry once the tag is on its display.
  sendKeys(c, displaySelection(c.status.display, ClockDisplay::Tag) + "@");
  std::string tag;
  for (;;) {
    tag = std::string(kTagLength, ' ');
    const std::string_view prompt = "Enter Alpha Tag (1-7) Chars :";
    printAtPlace(ui, kPrompt, prompt);
    clearToPromptEnd(ui);
    if (editField(ui, tag, kTagLength, kPrompt.row, fieldAfter(prompt)) == ExitCode::Esc)
      return sendKey(c.link, '=');
    tag = upperCase(tag);
    keepOnly(tag, std::string(kLettersAndBlank) + std::string(kDigits));
    tag = padRight(tag, kTagLength);
    const Answer ok = confirmAt(c, kPrompt.column, "Tag \"" + tag + "\" correct Y/N?");
    if (ok == Answer::Esc) return sendKey(c.link, '=');
    if (ok == Answer::Yes) break;
  }
  ui.screen.showCursor(false);
  for (char ch : tag) sendKey(c.link, letterKey(ch));
  if (c.status.channel == kNoChannel) {
    // No channel is shown: the radio waits for the channel the tag goes to.
    const ChannelAnswer answer = askChannel(c, "Channel for \"" + tag + "\"");
    if (answer.code == ExitCode::Esc) return;
    sendKeys(c, answer.channel);
  }
  showSelectPrompt(ui);
}

void setFrequency(Console& c) {
  Ui& ui = c.ui;
  std::string text;
  for (;;) {
    text = std::string(kFrequencyTextLength, ' ');
    const std::string_view prompt = "Enter Frequency (.1 to 29.999) :";
    printAtPlace(ui, kPrompt, prompt);
    clearToPromptEnd(ui);
    if (editField(ui, text, kFrequencyTextLength, kPrompt.row, fieldAfter(prompt)) == ExitCode::Esc)
      return showSelectPrompt(ui);
    keepOnly(text, std::string(kDigits) + ".");
    const bool points = std::count(text.begin(), text.end(), '.') > 1;
    if (points || !frequencyInRange(text)) {
      refuseEntry(
          ui, points ? std::string_view("a frequency has one point at most") : kEntryRangeRefusal);
      continue;
    }
    text = normaliseFrequency(text);
    showSelectPrompt(ui);
    const Answer ok = confirmAt(c, kPrompt.column, "Change Frequency to " + text + " MHz Y/N?");
    if (ok == Answer::Esc) return showSelectPrompt(ui);
    if (ok == Answer::Yes) break;
  }
  enterFrequency(c.link, text);
  showSelectPrompt(ui);
}

}  // namespace paragon::console
