#pragma once
// The console's memory-channel prompt: a channel 00 to 61 typed on the prompt line.
#include <string>

#include "console/console.h"
#include "screen/field_editor.h"

namespace paragon::console {

struct ChannelAnswer {
  std::string channel;  // two digits
  ExitCode code;        // Esc: the operator abandoned the prompt
};

// Shows `prompt` + " (00-61):?" and reads two digits; a number above 61 is refused and asked
// again. Esc in the field sends "=" so the radio abandons any entry it was in.
ChannelAnswer askChannel(Console& c, const std::string& prompt);

}  // namespace paragon::console
