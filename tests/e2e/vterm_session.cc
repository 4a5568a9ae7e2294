/*
 * Runs a program on a pseudo-terminal and feeds what it writes to libvterm, so that a caller can
 * type keys and read the resulting screen as text or cells. There is no reader thread: the
 * program's output reaches the emulator only inside pump, which the waits, the typing calls and
 * resize all go through. Rows and columns count from 1 here and from 0 in libvterm. The exit
 * status is collected once by waitExit and kept for later calls and the destructor.
 */
#include "e2e/vterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace paragon::e2e {
namespace {

// Monotonic, so a change of the system's date cannot stretch or cut short a wait.
double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Packs six bits into each continuation byte: U+2502, the │ of a frame, becomes E2 94 82.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

}  // namespace

std::string binary(const std::string& name) { return std::string(PARAGON_BIN_DIR) + "/" + name; }

VtermSession::VtermSession(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& workDir,
                           int rows, int columns)
    : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  vscreen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer, not a copy; sessions share the table, and the user
  // pointer tells the callbacks which one is meant.
  static VTermScreenCallbacks callbacks{};
  callbacks.movecursor = &VtermSession::onMoveCursor;
  callbacks.settermprop = &VtermSession::onTermProp;
  callbacks.bell = &VtermSession::onBell;
  vterm_screen_set_callbacks(vscreen_, &callbacks, this);
  vterm_screen_enable_altscreen(vscreen_, 1);
  // Bold must not shift a colour: bold text in colour 3 is then reported as 3, not 11.
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 0);
  vterm_screen_reset(vscreen_, 1);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // The child leaves by _exit, so it neither runs the parent's exit handlers nor flushes its
    // copied buffers; 126 and 127 reach the caller through waitExit.
    if (chdir(workDir.c_str()) != 0) _exit(126);
    clearenv();
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("PATH", "/usr/bin:/bin", 1);
    // putenv stores the pointer itself, which holds because env outlives the execv; the program
    // sees these entries and the three above, nothing inherited.
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // pump relies on a read that returns at once when nothing is waiting.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

VtermSession::~VtermSession() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGTERM);
    // waitExit goes on reading output, so a program blocked on a full terminal can still finish
    // before the SIGKILL.
    if (waitExit(3) < 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

int VtermSession::onMoveCursor(VTermPos pos, VTermPos, int visible, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  self->cursorRow_ = pos.row + 1;
  self->cursorColumn_ = pos.col + 1;
  self->cursorVisible_ = visible != 0;
  return 1;
}

int VtermSession::onBell(void* user) {
  ++static_cast<VtermSession*>(user)->bells_;
  return 1;
}

int VtermSession::onTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean != 0;
  return 1;
}

// The time is checked only when a read brings nothing, so even pump(0) takes in what is already
// waiting.
void VtermSession::pump(double seconds) {
  const double end = now() + seconds;
  for (;;) {
    char buf[8192];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      flushKeyboard();  // the emulator's own answers (cursor reports) go back to the program
      continue;
    }
    const double left = end - now();
    if (left <= 0) return;
    pollfd p{master_, POLLIN, 0};
    // The extra millisecond rounds up: with 0.4 ms left, a timeout of 0 would spin.
    if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
    // Once the other side is closed, poll returns immediately each time.
    if (p.revents & (POLLHUP | POLLERR)) {
      if (!(p.revents & POLLIN)) {
        // The program has gone; wait out the rest of the time without spinning.
        timespec t{0, 20'000'000};
        nanosleep(&t, nullptr);
      }
    }
  }
}

// The condition is tested before the clock, so one that already holds succeeds even with 0
// seconds, and the last pump is still followed by a test.
bool VtermSession::waitUntil(const std::function<bool()>& pred, double seconds) {
  const double end = now() + seconds;
  while (!pred()) {
    if (now() >= end) return false;
    pump(0.02);
  }
  return true;
}

bool VtermSession::waitForText(const std::string& text, double seconds) {
  return waitUntil([&] { return screen().find(text) != std::string::npos; }, seconds);
}

ScreenCell VtermSession::cell(int r, int c) const {
  VTermScreenCell vc{};
  vterm_screen_get_cell(vscreen_, VTermPos{r - 1, c - 1}, &vc);
  ScreenCell out;
  // A cell never written holds 0; as a space it keeps later text in its column.
  out.ch = vc.chars[0] ? vc.chars[0] : U' ';
  // Default and RGB colours leave the ScreenCell's initial value in place.
  if (VTERM_COLOR_IS_INDEXED(&vc.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&vc.fg))
    out.foreground = vc.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&vc.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&vc.bg))
    out.background = vc.bg.indexed.idx;
  out.blink = vc.attrs.blink;
  out.bold = vc.attrs.bold;
  return out;
}

// Trailing blanks are kept. Offsets in the string are bytes, so they run ahead of the column after
// a non-ASCII character.
std::string VtermSession::row(int r) const {
  std::string out;
  for (int c = 1; c <= columns_; ++c) out += utf8(cell(r, c).ch);
  return out;
}

std::string VtermSession::screen() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "\n";
  return out;
}

// libvterm queues encoded keys and its own replies in one buffer; this drains it to the program.
void VtermSession::flushKeyboard() {
  char buf[256];
  for (size_t n; (n = vterm_output_read(vt_, buf, sizeof buf)) > 0;) {
    ssize_t done = 0;
    while (done < static_cast<ssize_t>(n)) {
      const ssize_t w = write(master_, buf + done, n - static_cast<size_t>(done));
      if (w <= 0) break;
      done += w;
    }
  }
}

void VtermSession::typeKey(VTermKey key, VTermModifier mod) {
  vterm_keyboard_key(vt_, key, mod);
  flushKeyboard();
  pump(0.08);
}

void VtermSession::typeChar(char32_t c, VTermModifier mod) {
  vterm_keyboard_unichar(vt_, c, mod);
  flushKeyboard();
  pump(0.08);
}

// Each character gets its own 80 ms pump, so five characters take at least 0.4 s.
void VtermSession::typeText(const std::string& ascii) {
  for (char c : ascii) typeChar(static_cast<unsigned char>(c));
}

// Bypasses the emulator's key encoding, so the bytes arrive exactly as given.
void VtermSession::typeBytes(const std::string& bytes) {
  if (write(master_, bytes.data(), bytes.size()) < 0)
    throw std::runtime_error("write to pty failed");
  pump(0.08);
}

void VtermSession::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator is resized before the ioctl signals the program, so its redraw lands on a grid of
  // the new size.
  vterm_set_size(vt_, rows, columns);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &ws);
  pump(0.2);
}

// Returns -1 on timeout, the exit code, or 128 plus the signal: 143 for SIGTERM.
int VtermSession::waitExit(double seconds) {
  const double end = now() + seconds;
  while (!exited_) {
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      // Picks up the program's last output, so the final screen can be examined.
      pump(0.05);
      break;
    }
    if (now() >= end) return -1;
    pump(0.02);
  }
  return status_;
}

bool consolePanelShown(VtermSession& term, double seconds) {
  return term.waitUntil(
      [&] {
        return term.row(15).find("SELECT:?") != std::string::npos &&
               term.row(2).find("VFO") != std::string::npos;
      },
      seconds);
}

}  // namespace paragon::e2e
