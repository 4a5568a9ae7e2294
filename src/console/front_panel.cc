#include "console/front_panel.h"

#include <algorithm>

#include "console/console_layout.h"
#include "platform/cp437.h"
#include "radio/status_texts.h"
#include "screen/screen_ops.h"

namespace paragon::console {
namespace {

// The frame as it looks; converted once into code page 437.
constexpr std::array<std::string_view, kPanelRows> kFrameUtf8 = {
    "╔══════════════╦═════╤═════╤═════╤═════╤═════╤═════╤═════╤═════╦═══════════════╗",
    "║              ║     │     │     │     │     │     │     │     ║               ║",
    "╟══════════════╬═════╧═════╧═════╧═════╧═════╧═════╧═════╧═════╬═══════════════╣",
    "║ DATE         ║  A-           B-                   [       ]  ║ TIME          ║",
    "╚══════════════╩═══════════════════════════════════════════════╩═══════════════╝",
    "┌───────┬─────────┬────────┬───────────┬────────────┬──────────────────────────┐",
    "│ T     │ F1      │ 1      │ AltM      │ CtrlS      │   AUXILLARY  FUNCTIONS   │",
    "│ C     │ F2      │ 2      │ AltL      │ CtrlL      ├──────────────────────────┤",
    "│ U     │ F3      │ 3      │ AltG      │ CtrlG      │ CtrlE              [   ] │",
    "│ L     │ F4      │ 4      │ AltS      │ CtrlR      │ CtrlD        CtrlU       │",
    "│ A     │ F5      │ 5      │ AltT      │ CtrlC      │ CtrlY        CtrlF       │",
    "│ F     │ F6      │ 6      │ AltP      │ CtrlP      │ HOME         ESC         │",
    "│ R     │ F7      │ 7      │ PgDn      │ PgUp       │ INSERT                   │",
    "├───────┼─────────┴────────┴───────────┴────────────┼──────────────────────────┤",
    "│ Q     │                                           │ Freq: ↑    ↓   ←       → │",
    "└───────┴───────────────────────────────────────────┴──────────────────────────┘",
};

struct Label {
  int row;
  int column;
  std::string_view text;
};

// The function labels beside the legends; odd rows bright white, even rows white.
constexpr Label kLabels[] = {
    {7, 4, "UNE"},
    {7, 14, "A/B"},
    {7, 23, "6.0"},
    {7, 35, "MC"},
    {7, 48, "STOC"},
    {8, 4, "W"},
    {8, 14, "A=B"},
    {8, 23, "2.4"},
    {8, 35, "ML"},
    {8, 48, "MLC"},
    {9, 4, "SB"},
    {9, 14, "SPLT"},
    {9, 23, "1.8"},
    {9, 35, "GL"},
    {9, 48, "GLC"},
    {9, 61, "ALPHA TAG"},
    {10, 4, "SB"},
    {10, 14, "FAST"},
    {10, 23, ".50"},
    {10, 35, "STON"},
    {10, 48, "RCL"},
    {10, 61, "DATE"},
    {10, 74, "UTC"},
    {11, 4, "M"},
    {11, 14, "SPOT"},
    {11, 23, ".25"},
    {11, 35, "MT"},
    {11, 48, "RCLM"},
    {11, 61, "DISP"},
    {11, 74, "FILES"},
    {12, 4, "M"},
    {12, 14, "RXOF"},
    {12, 23, "VOC"},
    {12, 35, "SPAD"},
    {12, 48, "SPRC"},
    {12, 60, "CLEAR"},
    {12, 72, "(INPUT)"},
    {13, 4, "TTY"},
    {13, 14, "TXOF"},
    {13, 23, "LCK"},
    {13, 35, "HBD"},
    {13, 48, "HBU"},
    {13, 62, "ENTER FREQUENCY"},
    {15, 4, "UIT"},
    {15, 62, "[Hz]"},
    {15, 71, "[K/MHz]"},
};

// Rows 7, 9, 11 and 13 are labelled in bright white, rows 8, 10, 12 and 15 in white.
bool brightRow(int row) {
  return std::find(kBrightLabelRows.begin(), kBrightLabelRows.end(), row) != kBrightLabelRows.end();
}

}  // namespace

const std::array<std::string, kPanelRows>& panelFrame() {
  static const std::array<std::string, kPanelRows> frame = cp437Lines(kFrameUtf8);
  return frame;
}

void drawStaticPanel(Console& c) {
  Ui& ui = c.ui;
  const std::string verify = c.settings.verifyOn() ? "ON" : "OFF";
  ui.screen.clear();
  for (int row = 1; row <= kPanelRows; ++row) {
    setColours(ui, row <= kDisplayRows ? kDisplayFrame : kPanelText);
    printAt(ui, row, 1, panelFrame()[static_cast<std::size_t>(row - 1)]);
  }
  setColours(ui, kCallSignText);
  printAt(ui, kCallSignCell, c.settings.callSign);
  printAt(ui, kTitleCell, "P A R A G O N");
  for (const bool bright : {true, false}) {
    setColours(ui, bright ? kBrightLabel : kLabel);
    for (const Label& l : kLabels)
      if (brightRow(l.row) == bright) printAt(ui, l.row, l.column, l.text);
    if (bright) printAt(ui, kVerifyCell, verify);
  }
  setColours(ui, kPanelText);
  printAt(ui, kStatusLine, std::string(kColumns, kRuleCharacter));
}

void drawVfo(Console& c) {
  Ui& ui = c.ui;
  const bool a = c.status.vfo == Vfo::A;
  setColours(ui, a ? kPanelText : kOtherVfo);
  printAt(ui, kVfoCell, a ? "VFO A" : "VFO B");
  printAt(ui, a ? kFrequencyACell : kFrequencyBCell, frequencyText(c.status));
  setColours(ui, kPlainText);
}

void drawPanelFields(Console& c) {
  Ui& ui = c.ui;
  const DecodedStatus& s = c.status;
  ui.screen.showCursor(false);
  if (s.tuning) {
    setColours(ui, kTuningText);
    printAt(ui, kModeCell, "-T- ");
  } else {
    setColours(ui, kPanelText);
    printAt(ui, kModeCell, modeText(s));
  }
  setColours(ui, kPanelText);
  printAt(ui, kFilterCell, filterText(s));
  printAt(ui, kSplitCell, s.split ? splitText(s) : offsetUseText(s));
  printAt(ui, kOffsetCell, offsetText(s));
  printAt(ui, kSpeedCell, speedText(s));
  printNumberAt(ui, kStepCell, "###hz", stepText(s));
  if (s.channel == kNoChannel) {
    printAt(ui, kChannelCell, " NUL ");
  } else if (s.channel == kScratchPadChannel) {
    printAt(ui, kChannelCell, "MC 62");
  } else {
    printNumberAt(ui, kChannelCell, "MC ##", channelText(s));
  }
  printAt(ui, kDisplayCell, displayText(s.display));
  printAt(ui, kTagCell, tagText(s, ui.form.statusDecoding));
  setColours(ui, kPlainText);
  if (!c.flags.dateShown) {
    c.flags.shownMonth = s.month;
    c.flags.shownDay = s.day;
    printAt(ui, kDateCell, dateText(s, ui.form.statusDecoding));
  }
  c.flags.dateShown = true;
  printAt(ui, kClockCell, clockText(s));
  moveCursor(ui, kPromptCursor);
  ui.screen.showCursor(true);
}

void readStatus(Console& c) {
  refreshStatus(c.ui, c);
  drawVfo(c);
}

std::string panelDateText(const Console& c) {
  const StatusDecoding& d = c.ui.form.statusDecoding;
  return c.flags.dateShown ? dateText(c.flags.shownMonth, c.flags.shownDay, d)
                           : dateText(c.status, d);
}

void refreshPanel(Console& c) {
  readStatus(c);
  drawPanelFields(c);
}

}  // namespace paragon::console
