#pragma once
// The known screen that screen_probe draws and the backend test expects: every code-page-437
// glyph, the 16 colours on a few backgrounds, and blinking text.
#include "platform/text_screen.h"

namespace paragon::e2e {

inline void drawProbeScreen(TextScreen& s) {
  s.setColours(7, 0);
  s.clear();
  for (int b = 0; b < 256; ++b) {
    s.moveCursor(1 + b / 64, 1 + b % 64);
    s.write(std::string(1, static_cast<char>(b)));
  }
  const int backgrounds[] = {0, 4, 7, 1};
  for (int i = 0; i < 4; ++i) {
    for (int fg = 0; fg < 16; ++fg) {
      s.setColours(fg, backgrounds[i]);
      s.moveCursor(6 + i, 1 + fg * 3);
      s.write("Ab ");
    }
  }
  s.setColours(30, 0);  // blinking yellow, as the console shows TUNE
  s.moveCursor(11, 24);
  s.write("-T- ");
  s.setColours(7, 0);
  s.moveCursor(25, 1);
  s.write("last row");
  s.moveCursor(25, 80);
  s.write("Z");
  s.showCursor(false);
}

}  // namespace paragon::e2e
