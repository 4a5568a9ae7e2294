#pragma once
// Runs a real program on a pseudo-terminal under libvterm, a real terminal emulator in-process,
// so a test can type keys and read the screen cells, colours and cursor the program produced.
#include <sys/types.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace paragon::e2e {

struct ScreenCell {
  char32_t ch = ' ';
  int foreground = -1;  // palette index, -1 for the terminal's default
  int background = -1;
  bool blink = false;
  bool bold = false;
};

class VtermSession {
 public:
  VtermSession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& workDir, int rows = 25, int columns = 80);
  ~VtermSession();
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  // Feeds what the program wrote to the emulator for up to `seconds`.
  void pump(double seconds);
  // Pumps until pred holds or the time is up; returns whether it held.
  bool waitUntil(const std::function<bool()>& pred, double seconds);
  bool waitForText(const std::string& text, double seconds);

  std::string row(int r) const;  // 1-based, UTF-8, trailing blanks kept
  std::string screen() const;
  ScreenCell cell(int r, int c) const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }

  void typeText(const std::string& ascii);
  void typeKey(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  void typeChar(char32_t c, VTermModifier mod = VTERM_MOD_NONE);
  void typeBytes(const std::string& bytes);
  void resize(int rows, int columns);

  // Waits for the program to end; returns its exit status, or -1 if it is still running.
  int waitExit(double seconds);
  pid_t pid() const { return pid_; }
  int master() const { return master_; }
  // How many times the program rang the terminal's bell (its tones).
  int bells() const { return bells_; }

 private:
  static int onMoveCursor(VTermPos pos, VTermPos old, int visible, void* user);
  static int onBell(void* user);
  static int onTermProp(VTermProp prop, VTermValue* val, void* user);
  void flushKeyboard();

  VTerm* vt_ = nullptr;
  VTermScreen* vscreen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
  int cursorRow_ = 1, cursorColumn_ = 1;
  bool cursorVisible_ = true;
  int bells_ = 0;
  int rows_, columns_;
};

// Path of a program built beside the tests.
std::string binary(const std::string& name);

// Whether TORVEK's panel is up within `seconds`: the prompt on its row and the VFO's row drawn.
bool consolePanelShown(VtermSession& term, double seconds = 8);
// The whole content of a file ("" when it cannot be read).
using testing::readFile;
// A fresh temporary folder, removed by the destructor.
using testing::TempDir;

}  // namespace paragon::e2e
