#include "screen/field_editor.h"

#include <utility>

#include "platform/key_decoder.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {

struct Editor {
  Ui& ui;
  std::string& text;
  int maxLength;
  int row;
  int column;
  int pos = 0;

  void redraw() {
    ui.screen.moveCursor(row, column + 1);
    ui.screen.write(text);
  }
  void moveLeft() {
    if (pos > 0)
      --pos;
    else
      errorTone(ui);
  }
  void moveRight() {
    if (pos < maxLength - 1)
      ++pos;
    else
      errorTone(ui);
  }
  void deleteAtCursor() {
    if (pos >= maxLength) return;
    text.erase(static_cast<std::size_t>(pos), 1);
    text.push_back(' ');
    redraw();
  }
  void insertBlank() {
    if (pos >= maxLength) return;
    text.insert(static_cast<std::size_t>(pos), 1, ' ');
    text.pop_back();
    redraw();
  }
};

}  // namespace

ExitCode editField(Ui& ui, std::string& text, int maxLength, int row, int column, FirstKey first) {
  bool untouched = first == FirstKey::Replaces;
  Editor e{ui, text, maxLength, row, column};
  ui.screen.setColours(0, 7);
  ui.screen.moveCursor(row, column + 1);
  ui.screen.setCursorShape(CursorShape::Underline);
  ui.screen.showCursor(true);
  ui.screen.write(text);
  e.pos = 0;
  const auto finish = [&](ExitCode code) {
    ui.screen.setColours(7, 0);
    return code;
  };
  for (;;) {
    ui.screen.moveCursor(row, column + e.pos + 1);
    ui.present();
    const std::uint8_t key = readKey(ui);
    if (std::exchange(untouched, false) && key >= 32 && key <= 122 && e.pos == 0) {
      text.assign(static_cast<std::size_t>(maxLength), ' ');
      e.redraw();
    }
    if (key == 0) {
      switch (readKey(ui)) {
        case scan::kF10: return finish(ExitCode::F10);
        case scan::kPgUp: return finish(ExitCode::PgUp);
        case scan::kPgDn: return finish(ExitCode::PgDn);
        case scan::kUp: return finish(ExitCode::Up);
        case scan::kDown: return finish(ExitCode::Down);
        case scan::kHome:
        case scan::kCtrlLeft: e.pos = 0; break;
        case scan::kEnd:
        case scan::kCtrlRight: e.pos = maxLength - 1; break;
        case scan::kLeft: e.moveLeft(); break;
        case scan::kRight: e.moveRight(); break;
        case scan::kIns: e.insertBlank(); break;
        case scan::kDel: e.deleteAtCursor(); break;
        default: errorTone(ui); break;
      }
      continue;
    }
    if (key >= 32 && key <= 122) {
      if (e.pos < maxLength) {
        text[static_cast<std::size_t>(e.pos)] = static_cast<char>(key);
        ++e.pos;
        ui.screen.moveCursor(row, column + e.pos);
        ui.screen.write(std::string(1, static_cast<char>(key)));
      }
      continue;
    }
    switch (key) {
      case 1: e.pos = 0; break;              // Ctrl-A
      case 4: e.moveRight(); break;          // Ctrl-D
      case 6: e.pos = maxLength - 1; break;  // Ctrl-F
      case 7: e.deleteAtCursor(); break;     // Ctrl-G
      case 8:                                // Backspace
        if (e.pos > 0) {
          --e.pos;
          e.deleteAtCursor();
        } else {
          errorTone(ui);
        }
        break;
      case 19: e.moveLeft(); break;  // Ctrl-S
      case 20:                       // Ctrl-T
        for (int i = e.pos; i < maxLength; ++i) text[static_cast<std::size_t>(i)] = ' ';
        e.redraw();
        break;
      case 25:  // Ctrl-Y
        text.assign(static_cast<std::size_t>(maxLength), ' ');
        e.pos = 0;
        e.redraw();
        break;
      // Ctrl-W: F10's second key, for the desktop terminals that keep F10 for their menu.
      case 23: return finish(ExitCode::F10);
      case 5: return finish(ExitCode::Up);
      case 9: return finish(ExitCode::Tab);
      case 13: return finish(ExitCode::Enter);
      case 24: return finish(ExitCode::Down);
      case kEsc: return finish(ExitCode::Esc);
      default: break;  // other control characters and 123 to 255 leave the field as it is
    }
  }
}

}  // namespace paragon
