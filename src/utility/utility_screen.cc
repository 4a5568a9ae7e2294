/*
 * Draws the utility's screen in two steps. showMenuScreen clears it and lays down the frame, call
 * sign, title, rule and menu box; showVfoLine then writes the decoded status into the frame's
 * cells. The order matters, since the menu screen wipes whatever status was showing.
 */
#include "utility/utility_screen.h"

#include "platform/colours.h"
#include "platform/cp437.h"
#include "radio/status_texts.h"
#include "screen/screen_ops.h"
#include "settings/user_settings.h"

namespace paragon::utility {
namespace {

// The frame as it looks; converted once into code page 437.
constexpr std::array<std::string_view, kFrameRows> kFrameUtf8 = {
    "╔══════════════╦═════╤═════╤═══════════════════════╤═════╤═════╦═══════════════╗",
    "║              ║     │     │ VELTRAN UTILITY VER.1 │     │     ║               ║",
    "╟══════════════╬═════╧═════╧═══════════════════════╧═════╧═════╬═══════════════╣",
    "║ DATE         ║  A-           B-                   [       ]  ║ TIME          ║",
    "╚══════════════╩═══════════════════════════════════════════════╩═══════════════╝",
};

// Padded with blanks to one length, so that printCentred starts each at the same place and the two
// columns line up.
constexpr std::array<std::string_view, 4> kMenuLines = {
    "C)onnect to PARAGON        O)pen a PMF file    ",
    "A)dd to memory file        E)dit memory file   ",
    "L)oad PARAGON PMF file     D)isplay memory file",
    "S)ave PARAGON memories     Q)uit               ",
};

}  // namespace

const std::array<std::string, kFrameRows>& utilityFrame() {
  // Converted on the first call only; later calls hand out the same array, so the reference stays
  // good.
  static const std::array<std::string, kFrameRows> frame = cp437Lines(kFrameUtf8);
  return frame;
}

void showMenuScreen(Utility& u) {
  Ui& ui = u.ui;
  ui.screen.clear();
  // Screen rows count from 1 and the array from 0: row 1 shows element 0.
  for (int row = 1; row <= kFrameRows; ++row)
    printAt(ui, row, 1, utilityFrame()[static_cast<std::size_t>(row - 1)]);
  setColours(ui, kCallSignText);
  // A longer call sign is cut to its cell, so it cannot run into the frame.
  printAt(ui, kCallSignCell, u.settings.callSign.substr(0, kCallSignWidth));
  printAt(ui, kTitleCell, "P A R A G O N");
  printAt(ui, kStatusLine, std::string(kColumns, kRuleCharacter));
  drawBox(ui, kMenuBox, kMenuFrame, kPlainText);
  for (std::size_t i = 0; i < kMenuLines.size(); ++i)
    printCentred(ui, kMenuTop + static_cast<int>(i), kMenuLines[i]);
}

void showVfoLine(Utility& u) {
  Ui& ui = u.ui;
  const DecodedStatus& s = u.status;
  // Hidden here and not shown again; a caller that wants the cursor must turn it on.
  ui.screen.showCursor(false);
  setColours(ui, kRadioText);
  printAt(ui, kVfoCell, std::string("VFO ") + vfoLetter(s.vfo));
  printAt(ui, kModeCell, modeText(s));
  printAt(ui, kFilterCell, filterText(s));
  printNumberAt(ui, kChannelCell, "Ch ##", channelText(s));
  printAt(ui, kTagCell, tagText(s, ui.form.statusDecoding));
  // Just the cell of the VFO named in the status is written; the other keeps what it last showed.
  printAt(ui, s.vfo == Vfo::B ? kFrequencyBCell : kFrequencyACell, frequencyText(s));
  setColours(ui, kPlainText);
  printAt(ui, kDateCell, dateText(s, ui.form.statusDecoding));
  printAt(ui, kClockCell, clockText(s));
}

}  // namespace paragon::utility
