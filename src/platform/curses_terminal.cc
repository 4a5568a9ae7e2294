#define NCURSES_WIDECHAR 1
#include "platform/curses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/colours.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/terminal_check.h"
#include "platform/terminal_guard.h"
#include "platform/wakeup.h"

namespace paragon {
namespace {

constexpr int kEscDelayMs = 30;
// After poll() says input is ready, getch() giving nothing this many times in a row means the
// terminal has gone away (a read of 0 at end of file).
constexpr int kEmptyReadsForHangup = 8;

// The curses key codes of the keys the PC keyboard has, as the terminfo entry defines them.
std::vector<CursesKey> buildCursesTable() {
  std::vector<CursesKey> table = {
      {KEY_UP, {true, scan::kUp}},      {KEY_DOWN, {true, scan::kDown}},
      {KEY_LEFT, {true, scan::kLeft}},  {KEY_RIGHT, {true, scan::kRight}},
      {KEY_HOME, {true, scan::kHome}},  {KEY_END, {true, scan::kEnd}},
      {KEY_PPAGE, {true, scan::kPgUp}}, {KEY_NPAGE, {true, scan::kPgDn}},
      {KEY_IC, {true, scan::kIns}},     {KEY_DC, {true, scan::kDel}},
      {KEY_A1, {true, scan::kHome}},    {KEY_C1, {true, scan::kEnd}},
      {KEY_A3, {true, scan::kPgUp}},    {KEY_C3, {true, scan::kPgDn}},
      {KEY_BACKSPACE, {false, 8}},      {KEY_ENTER, {false, 13}},
  };
  for (int f = 1; f <= 10; ++f)
    table.push_back({KEY_F(f), {true, static_cast<std::uint8_t>(scan::kF1 + f - 1)}});
  // Ctrl-Left and Ctrl-Right have no fixed curses code: it differs by terminal (553 under
  // tmux-256color, 550 under xterm-256color, none under screen). Find them by name.
  for (int code = KEY_MAX; code < KEY_MAX + 512; ++code) {
    const char* name = keyname(code);
    if (!name) continue;
    if (std::strcmp(name, "kLFT5") == 0) table.push_back({code, {true, scan::kCtrlLeft}});
    if (std::strcmp(name, "kRIT5") == 0) table.push_back({code, {true, scan::kCtrlRight}});
  }
  // Every sequence of the raw table that this terminfo entry lacks is defined as a key of our
  // own, so curses decodes it too; one that it has is mapped by the code curses gives it.
  int privateCode = KEY_MAX + 600;
  for (const auto& e : escapeSequences()) {
    const std::string full = "\x1b" + std::string(e.bytes);
    int code = key_defined(full.c_str());
    if (code == 0) {
      code = privateCode++;
      if (define_key(full.c_str(), code) != OK) continue;
    }
    if (code <= 0) continue;  // a prefix of another key: left to the raw parser
    bool known = false;
    for (const auto& k : table) known = known || k.cursesCode == code;
    if (!known) table.push_back({code, {true, e.scanCode}});
  }
  return table;
}

}  // namespace

// Reads the terminal through curses: curses codes for the keys it decoded, bytes otherwise.
class CursesTerminal::Source : public KeySource {
 public:
  explicit Source(CursesTerminal& owner) : owner_(owner) {}

  int get(int timeoutMs) override {
    for (;;) {
      checkForStopNow();  // a wait for the operator: no command spans it
      if (takeResize()) {
        winsize ws{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
          resizeterm(ws.ws_row, ws.ws_col);
        owner_.onResize();
        continue;
      }
      const int c = getch();
      if (c == KEY_RESIZE) {
        owner_.onResize();
        continue;
      }
      if (c != ERR) {
        emptyReads_ = 0;
        if (owner_.tooSmall_) continue;  // keys typed at the "too small" notice are dropped
        return c;
      }
      // The stop wakeup ends the wait as a key would: a stop signal that came since the check
      // above is taken at once.
      pollfd p[3] = {
          {STDIN_FILENO, POLLIN, 0}, {stopWakeup().fd(), POLLIN, 0}, {owner_.wakeFd_, POLLIN, 0}};
      const int r = ::poll(p, owner_.wakeFd_ >= 0 ? 3 : 2, owner_.tooSmall_ ? -1 : timeoutMs);
      if (r < 0) {
        if (errno == EINTR) continue;  // a resize or a stop signal: look again
        throw ProgramEnd{1, "the terminal cannot be read"};
      }
      if (r == 0) return -1;
      if (p[1].revents & POLLIN) continue;  // checkForStop ends the program

      if (owner_.wakeFd_ >= 0 && (p[2].revents & POLLIN) && !(p[0].revents & POLLIN)) return -1;
      if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL))
        throw ProgramEnd{1, "the terminal went away"};
      if (++emptyReads_ > kEmptyReadsForHangup) throw ProgramEnd{1, "the terminal went away"};
    }
  }

 private:
  CursesTerminal& owner_;
  int emptyReads_ = 0;
};

CursesTerminal::CursesTerminal(const TextScreen& screen) : screen_(screen) {
  // The size comes from the terminal itself: LINES and COLUMNS would otherwise override it,
  // and use_env(FALSE) alone would take the terminfo entry's fixed size.
  use_env(FALSE);
  use_tioctl(TRUE);
  if (const std::string unfit = terminalUnfitReason(); !unfit.empty())
    throw std::runtime_error(unfit);
  if (!initscr()) throw std::runtime_error("cannot start the terminal screen");
  noteScreenTaken();
  active_ = true;
  raw();   // Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-Z and Ctrl-Y arrive as keys
  nonl();  // Enter arrives as 13
  noecho();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscDelayMs);
  if (has_colors() && environmentValue("NO_COLOR") == nullptr) {
    start_color();
    colour_ = true;
    manyColours_ = COLORS >= 16;
  }
  decoder_ = KeyDecoder(buildCursesTable());
  source_ = std::make_unique<Source>(*this);
  onResize();
}

CursesTerminal::~CursesTerminal() { shutdown(); }

void CursesTerminal::shutdown() {
  if (!active_) return;
  active_ = false;
  curs_set(1);
  endwin();
  // Keys typed while the program was ending were meant for it, not for the shell.
  tcflush(STDIN_FILENO, TCIFLUSH);
}

bool CursesTerminal::largeEnough() const { return LINES >= kRows && COLS >= kColumns; }

void CursesTerminal::showTooSmall() {
  erase();
  const std::string line1 = "The terminal is " + std::to_string(COLS) + " x " +
                            std::to_string(LINES) + "; this program needs 80 x 25.";
  const std::string line2 = "Please make the window larger.";
  const int top = LINES / 2 - 1 > 0 ? LINES / 2 - 1 : 0;
  mvaddnstr(top, 0, line1.c_str(), COLS);
  mvaddnstr(top + 1, 0, line2.c_str(), COLS);
  curs_set(0);
  shownCursor_ = 0;
  refresh();
}

void CursesTerminal::onResize() {
  tooSmall_ = !largeEnough();
  shownValid_ = false;
  if (tooSmall_) {
    showTooSmall();
  } else {
    clearok(stdscr, TRUE);
    render(screen_, true);
  }
}

int CursesTerminal::colourPair(int foreground, int background) {
  const int key = foreground * 8 + background;
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  const short next = static_cast<short>(pairs_.size() + 1);
  if (next >= COLOR_PAIRS) return 0;
  const int fg = manyColours_ ? dosToAnsiColour(foreground) : dosToAnsiColour(foreground & 7);
  init_pair(next, static_cast<short>(fg), static_cast<short>(dosToAnsiColour(background)));
  pairs_[key] = next;
  return next;
}

std::uint64_t CursesTerminal::cellAttributes(Attribute a, short& pair) {
  std::uint64_t attrs = A_NORMAL;
  pair = 0;
  if (a.blink()) attrs |= A_BLINK;
  if (colour_) {
    pair = static_cast<short>(colourPair(a.foreground(), a.background()));
    if (!manyColours_ && (a.foreground() & 8)) attrs |= A_BOLD;
  } else {
    // Without colours: bright as bold, a light background (an edited field) as reverse.
    if (a.foreground() & 8) attrs |= A_BOLD;
    if (a.background() >= 4 && a.foreground() < 8) attrs |= A_REVERSE;
  }
  return attrs;
}

void CursesTerminal::render(const TextScreen& screen, bool full) {
  if (!active_) return;
  if (tooSmall_) return;
  if (!full && shownValid_ && screen.revision() == shownRevision_) return;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = screen.cell(r, c);
      Cell& shown = shown_[(r - 1) * kColumns + (c - 1)];
      if (shownValid_ && !full && shown == cell) continue;
      shown = cell;
      short pair = 0;
      const auto attrs = cellAttributes(cell.attr, pair);
      const wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, text, static_cast<attr_t>(attrs), pair, nullptr);
      mvadd_wch(r - 1, c - 1, &cc);
    }
  }
  shownValid_ = true;
  shownRevision_ = screen.revision();
  const int wanted =
      screen.cursorVisible() ? (screen.cursorShape() == CursorShape::Block ? 2 : 1) : 0;
  if (wanted != shownCursor_) {
    curs_set(wanted);
    shownCursor_ = wanted;
  }
  const int column = screen.cursorColumn() > kColumns ? kColumns : screen.cursorColumn();
  move(screen.cursorRow() - 1, column - 1);
  refresh();
}

void CursesTerminal::present(const TextScreen& screen) { render(screen, false); }

void CursesTerminal::bell() {
  if (active_) beep();
}

std::optional<std::uint8_t> CursesTerminal::poll() {
  if (pending_.empty()) {
    present(screen_);
    decoder_.decode(*source_, 0, pending_);
  }
  if (pending_.empty()) return std::nullopt;
  const auto b = pending_.front();
  pending_.pop_front();
  return b;
}

bool CursesTerminal::takeEscape() {
  decoder_.setAltKeys(false);
  while (decoder_.decode(*source_, 0, pending_)) {
  }
  decoder_.setAltKeys(true);
  return takeEscapeKey(pending_);
}

bool CursesTerminal::waitForKey(double seconds, const Wakeup* wake) {
  if (!pending_.empty()) return true;
  present(screen_);
  // Only the wait for the key's first byte ends on the wakeup; the rest of an escape sequence
  // is read as always.
  struct FirstByteOnly : KeySource {
    CursesTerminal& t;
    explicit FirstByteOnly(CursesTerminal& owner) : t(owner) {}
    int get(int timeoutMs) override {
      const int c = t.source_->get(timeoutMs);
      t.wakeFd_ = -1;
      return c;
    }
  } source(*this);
  wakeFd_ = wake ? wake->fd() : -1;
  decoder_.decode(source, pollMilliseconds(seconds), pending_);
  wakeFd_ = -1;
  return !pending_.empty();
}

std::uint8_t CursesTerminal::read() {
  while (pending_.empty()) {
    present(screen_);
    decoder_.decode(*source_, -1, pending_);
  }
  const auto b = pending_.front();
  pending_.pop_front();
  return b;
}

}  // namespace paragon
