#pragma once
// The front panel as the console draws it before any status, as the operator sees it.
#include <array>
#include <string>

namespace paragon::testing {

// `callSign` stands from row 2, column 6 (10 columns), `verify` in the 3 columns of the verify
// indicator, `prompt` in the 8 columns of the prompt line's start.
inline std::array<std::string, 16> staticPanel(const std::string& callSign,
                                               const std::string& verify,
                                               const std::string& prompt) {
  return {
      "╔══════════════╦═════╤═════╤═════╤═════╤═════╤═════╤═════╤═════╦═══════════════╗",
      "║    " + (callSign + std::string(10, ' ')).substr(0, 10) +
          "║     │     │     │     │     │     │     │     ║ P A R A G O N ║",
      "╟══════════════╬═════╧═════╧═════╧═════╧═════╧═════╧═════╧═════╬═══════════════╣",
      "║ DATE         ║  A-           B-                   [       ]  ║ TIME          ║",
      "╚══════════════╩═══════════════════════════════════════════════╩═══════════════╝",
      "┌───────┬─────────┬────────┬───────────┬────────────┬──────────────────────────┐",
      "│ TUNE  │ F1 A/B  │ 1 6.0  │ AltM MC   │ CtrlS STOC │   AUXILLARY  FUNCTIONS   │",
      "│ CW    │ F2 A=B  │ 2 2.4  │ AltL ML   │ CtrlL MLC  ├──────────────────────────┤",
      "│ USB   │ F3 SPLT │ 3 1.8  │ AltG GL   │ CtrlG GLC  │ CtrlE ALPHA TAG    [" + verify + "] │",
      "│ LSB   │ F4 FAST │ 4 .50  │ AltS STON │ CtrlR RCL  │ CtrlD DATE   CtrlU UTC   │",
      "│ AM    │ F5 SPOT │ 5 .25  │ AltT MT   │ CtrlC RCLM │ CtrlY DISP   CtrlF FILES │",
      "│ FM    │ F6 RXOF │ 6 VOC  │ AltP SPAD │ CtrlP SPRC │ HOME CLEAR   ESC (INPUT) │",
      "│ RTTY  │ F7 TXOF │ 7 LCK  │ PgDn HBD  │ PgUp  HBU  │ INSERT ENTER FREQUENCY   │",
      "├───────┼─────────┴────────┴───────────┴────────────┼──────────────────────────┤",
      "│ QUIT  │ " + prompt + "                                  │ Freq: ↑[Hz]↓   ←[K/MHz]→ │",
      "└───────┴───────────────────────────────────────────┴──────────────────────────┘",
  };
}

}  // namespace paragon::testing
