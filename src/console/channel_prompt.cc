#include "console/channel_prompt.h"

#include "console/torvek_form.h"
#include "foundations/field_text.h"
#include "memfile/radio_values.h"
#include "screen/screen_ops.h"

namespace paragon::console {

ChannelAnswer askChannel(Console& c, const std::string& prompt) {
  Ui& ui = c.ui;
  const std::string text = prompt + " (00-61):?";
  const int after = 11 + static_cast<int>(text.size());
  for (;;) {
    std::string channel = "  ";
    printAtPlace(ui, kPrompt, text);
    // The field covers the question mark and the column after it.
    const ExitCode code = editField(ui, channel, 2, 15, after - 2);
    // Blanks typed before or after the digits are no part of the channel: " 5" is 05, and no
    // blank ever reaches the radio as a key.
    keepOnly(channel, kDigits);
    padZerosLeft(2, channel);
    // A number out of range is refused even on the way out, so the radio never sees it.
    if (readNumber(channel) > kLastChannel) {
      refuseEntry(ui, "channels are 00 to " + std::to_string(kLastChannel));
      continue;
    }
    if (code == ExitCode::Esc) {
      sendKey(c.link, '=');
      return {channel, code};
    }
    printAt(ui, kPrompt.row, after - 1, channel);
    const Answer answer = confirm(ui, c.settings.verifyOn(), {kPrompt.row, after + 2}, "Y/N?");
    if (answer == Answer::Esc) return {channel, ExitCode::Esc};
    if (answer == Answer::No) continue;
    return {channel, code};
  }
}

}  // namespace paragon::console
