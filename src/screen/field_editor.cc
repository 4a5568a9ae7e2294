#include "screen/field_editor.h"

#include <optional>
#include <utility>

#include "platform/key_decoder.h"
#include "screen/screen_ops.h"

namespace paragon {
namespace {

// The key a control character is typed with: ctrl('A') is 1.
constexpr std::uint8_t ctrl(char letter) { return static_cast<std::uint8_t>(letter - '@'); }
// The characters a field takes as typed: the blank to "z".
constexpr bool typed(std::uint8_t key) { return key >= ' ' && key <= 'z'; }
// The field as it is edited: black on white; the text after it, white on black.
constexpr ColourPair kFieldColours{colour::kBlack, colour::kWhite};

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
  // A key of the keypad or a function key, by its scan code: the code that ends the field, or
  // nothing when the key moved or edited within it.
  std::optional<ExitCode> extendedKey(std::uint8_t code) {
    switch (code) {
      case scan::kF10: return ExitCode::F10;
      case scan::kPgUp: return ExitCode::PgUp;
      case scan::kPgDn: return ExitCode::PgDn;
      case scan::kUp: return ExitCode::Up;
      case scan::kDown: return ExitCode::Down;
      case scan::kHome:
      case scan::kCtrlLeft: pos = 0; break;
      case scan::kEnd:
      case scan::kCtrlRight: pos = maxLength - 1; break;
      case scan::kLeft: moveLeft(); break;
      case scan::kRight: moveRight(); break;
      case scan::kIns: insertBlank(); break;
      case scan::kDel: deleteAtCursor(); break;
      default: errorTone(ui); break;
    }
    return std::nullopt;
  }
  // A control character, the same way.
  std::optional<ExitCode> controlKey(std::uint8_t key) {
    switch (key) {
      case ctrl('A'): pos = 0; break;
      case ctrl('D'): moveRight(); break;
      case ctrl('F'): pos = maxLength - 1; break;
      case ctrl('G'): deleteAtCursor(); break;
      case ctrl('H'):  // Backspace
        if (pos > 0) {
          --pos;
          deleteAtCursor();
        } else {
          errorTone(ui);
        }
        break;
      case ctrl('S'): moveLeft(); break;
      case ctrl('T'):
        for (int i = pos; i < maxLength; ++i) text[static_cast<std::size_t>(i)] = ' ';
        redraw();
        break;
      case ctrl('Y'):
        text.assign(static_cast<std::size_t>(maxLength), ' ');
        pos = 0;
        redraw();
        break;
      // Ctrl-W: F10's second key, for the desktop terminals that keep F10 for their menu.
      case ctrl('W'): return ExitCode::F10;
      case ctrl('E'): return ExitCode::Up;
      case ctrl('I'): return ExitCode::Tab;    // Tab
      case ctrl('M'): return ExitCode::Enter;  // Enter
      case ctrl('X'): return ExitCode::Down;
      case kEsc: return ExitCode::Esc;
      default: break;  // other control characters and 123 to 255 leave the field as it is
    }
    return std::nullopt;
  }
};

}  // namespace

ExitCode editField(Ui& ui, std::string& text, int maxLength, int row, int column, FirstKey first) {
  bool untouched = first == FirstKey::Replaces;
  Editor e{ui, text, maxLength, row, column};
  setColours(ui, kFieldColours);
  ui.screen.moveCursor(row, column + 1);
  ui.screen.setCursorShape(CursorShape::Underline);
  ui.screen.showCursor(true);
  ui.screen.write(text);
  e.pos = 0;
  const auto finish = [&](ExitCode code) {
    setColours(ui, kPlainText);
    return code;
  };
  for (;;) {
    ui.screen.moveCursor(row, column + e.pos + 1);
    ui.present();
    const std::uint8_t key = readKey(ui);
    if (std::exchange(untouched, false) && typed(key) && e.pos == 0) {
      text.assign(static_cast<std::size_t>(maxLength), ' ');
      e.redraw();
    }
    if (key == 0) {
      if (const auto code = e.extendedKey(readKey(ui))) return finish(*code);
      continue;
    }
    if (typed(key)) {
      if (e.pos < maxLength) {
        text[static_cast<std::size_t>(e.pos)] = static_cast<char>(key);
        ++e.pos;
        ui.screen.moveCursor(row, column + e.pos);
        ui.screen.write(std::string(1, static_cast<char>(key)));
      }
      continue;
    }
    if (const auto code = e.controlKey(key)) return finish(*code);
  }
}

}  // namespace paragon
