#pragma once
// Where the utility draws and in which colours: the frame of five rows with the radio's state
// in it, the menu box under it, the prompt line on row 12 and the status line on row 24. The
// places of its shared dialogs are in its form (veltran_form.cc).
#include "platform/colours.h"
#include "screen/screen_ops.h"

namespace paragon::utility {

inline constexpr int kFrameRows = 5;
// The frame's cells.
inline constexpr Place kCallSignCell{2, 6};
inline constexpr Place kVfoCell{2, 17};
inline constexpr Place kModeCell{2, 24};
inline constexpr Place kFilterCell{2, 54};
inline constexpr Place kChannelCell{2, 59};
inline constexpr Place kTitleCell{2, 66};
inline constexpr Place kDateCell{4, 8};
inline constexpr Place kFrequencyACell{4, 21};
inline constexpr Place kFrequencyBCell{4, 34};
inline constexpr Place kTagCell{4, 54};
inline constexpr Place kClockCell{4, 71};
// The menu box, its four lines from row 7, and the verify switch in its lower right.
inline constexpr Box kMenuBox{1, 10, 70, 6, 11};
inline constexpr int kMenuTop = 7;
inline constexpr Place kVerifyOnCell{10, 55};
inline constexpr Place kVerifyOffCell{10, 54};
// The prompt line, and the free row of the message area where the menu's hint goes.
inline constexpr Place kPrompt{12, 20};
inline constexpr Place kHintCell{23, 20};
// The status line under the message area.
inline constexpr Place kStatusLine{24, 1};
inline constexpr char kRuleCharacter = '\xc4';  // ─ in code page 437

// The utility's colours.
inline constexpr ColourPair kCallSignText{colour::kYellow, colour::kBlack};
inline constexpr ColourPair kMenuFrame{colour::kYellow, colour::kBlack};
inline constexpr ColourPair kRadioText{colour::kLightCyan, colour::kBlack};

// How long a message on the prompt line stays before the menu comes back.
inline constexpr float kPromptMessageSeconds = 1.0f;

}  // namespace paragon::utility
