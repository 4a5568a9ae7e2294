#pragma once
// Where the console draws and in which colours: the front panel's cells on the upper rows, the
// key chart below them, the prompt line on row 15 and the status line on row 24. The places of
// its shared dialogs are in its form (torvek_form.cc).
#include <array>

#include "console/torvek_form.h"
#include "platform/colours.h"
#include "screen/screen_ops.h"

namespace paragon::console {

// The panel: the display's five rows, then the key chart to row 16.
inline constexpr int kPanelRows = 16;
inline constexpr int kDisplayRows = 5;
// The display's cells.
inline constexpr Place kCallSignCell{2, 6};
inline constexpr Place kVfoCell{2, 17};
inline constexpr Place kModeCell{2, 24};
inline constexpr Place kFilterCell{2, 30};
inline constexpr Place kSplitCell{2, 35};  // SPLIT, or the side the offset moves
inline constexpr Place kSpeedCell{2, 41};
inline constexpr Place kStepCell{2, 47};
inline constexpr Place kChannelCell{2, 53};
inline constexpr Place kDisplayCell{2, 59};  // TAG, DATE or TIME
inline constexpr Place kTitleCell{2, 66};
inline constexpr Place kDateCell{4, 8};
inline constexpr Place kMemoryTuneMark{4, 18};
inline constexpr Place kFrequencyACell{4, 21};
inline constexpr Place kFrequencyBCell{4, 34};
inline constexpr Place kOffsetCell{4, 45};
inline constexpr Place kTagCell{4, 54};
inline constexpr Place kLockMark{4, 62};
inline constexpr Place kClockCell{4, 71};
// The key chart: the verify switch beside CtrlE, the arrows of the memory tune beside AltG.
inline constexpr Place kVerifyCell{9, 75};
inline constexpr Place kTuneArrows{11, 38};
// The label rows drawn bright; the others are drawn white.
inline constexpr std::array<int, 4> kBrightLabelRows = {7, 9, 11, 13};
// The status line under the panel and the message area.
inline constexpr Place kStatusLine{24, 1};
inline constexpr char kRuleCharacter = '\xc4';  // ─ in code page 437

// The prompt line: the cursor waits on the "?" of "SELECT:?", and what is typed goes after it.
inline constexpr Place kPromptCursor{kPrompt.row, kPrompt.column + 7};
inline constexpr int kPromptTyped = kPromptCursor.column + 1;

// The title box at the start.
inline constexpr Box kTitleBox{1, 20, 60, 6, 17};
inline constexpr int kTitleRow = 8;
inline constexpr int kVersionRow = 14;

// The console's colours.
inline constexpr ColourPair kDisplayFrame{colour::kBrown, colour::kBlack};
inline constexpr ColourPair kPanelText{colour::kLightCyan, colour::kBlack};
inline constexpr ColourPair kCallSignText{colour::kYellow, colour::kBlack};
inline constexpr ColourPair kBrightLabel{colour::kBrightWhite, colour::kBlack};
inline constexpr ColourPair kLabel{colour::kWhite, colour::kBlack};
inline constexpr ColourPair kOtherVfo{colour::kBrightWhite, colour::kBlack};  // VFO B
inline constexpr ColourPair kTuningText{colour::kBlink + colour::kYellow, colour::kBlack};
inline constexpr ColourPair kMark{colour::kYellow, colour::kBlack};
inline constexpr ColourPair kTitleColours{colour::kBrightWhite, colour::kRed};

// How long a message on the prompt line stays before the console goes on.
inline constexpr float kPromptMessageSeconds = 2.0f;

}  // namespace paragon::console
