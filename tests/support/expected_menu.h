#pragma once
// The utility's screen as it draws it before any status, as the operator sees it.
#include <array>
#include <string>

namespace paragon::testing {

// `callSign` stands from row 2, column 6 (10 columns); `verifyOn` picks the verify label.
inline std::array<std::string, 11> utilityMenu(const std::string& callSign, bool verifyOn) {
  const std::string verify = verifyOn ? "      Verify ON      " : "     Verify OFF      ";
  return {
      "╔══════════════╦═════╤═════╤═══════════════════════╤═════╤═════╦═══════════════╗",
      "║    " + (callSign + std::string(10, ' ')).substr(0, 10) +
          "║     │     │ VELTRAN UTILITY VER.1 │     │     ║ P A R A G O N ║",
      "╟══════════════╬═════╧═════╧═══════════════════════╧═════╧═════╬═══════════════╣",
      "║ DATE         ║  A-           B-                   [       ]  ║ TIME          ║",
      "╚══════════════╩═══════════════════════════════════════════════╩═══════════════╝",
      "         ┌───────────────────────────────────────────────────────────┐          ",
      "         │      C)onnect to PARAGON        O)pen a PMF file          │          ",
      "         │      A)dd to memory file        E)dit memory file         │          ",
      "         │      L)oad PARAGON PMF file     D)isplay memory file      │          ",
      "         │      S)ave PARAGON memories     Q)uit" + verify + "│          ",
      "         └───────────────────────────────────────────────────────────┘          ",
  };
}

}  // namespace paragon::testing
