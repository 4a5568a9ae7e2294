#include "console/main_loop.h"

#include <utility>

#include "console/console_keys.h"
#include "console/console_layout.h"
#include "console/error_recovery.h"
#include "console/front_panel.h"
#include "console/torvek_form.h"
#include "dialogs/settings_entry.h"
#include "foundations/field_text.h"
#include "platform/colours.h"
#include "platform/terminal_guard.h"
#include "radio/radio_entries.h"
#include "screen/screen_ops.h"

namespace paragon::console {
namespace {

// After a dropped line the adapter may not be back yet: the console waits for it, trying the
// port again at every Esc, and Q leaves.
void openWhenBack(Console& c) {
  for (;;) {
    try {
      openRadio(c, false);
      return;
    } catch (const Fault& f) {
      errorTone(c.ui);
      showFaultDetail(c.ui, std::string(f.what()) +
                                ". Plug the radio's adapter in again, then press ESC; Q leaves.");
      const char key =
          askKeyAt(c.ui, kPrompt, false, "PORT NOT BACK! ESC tries again, Q quits", "\x1bQq");
      clearFaultDetail(c.ui);
      if (key == 'Q') leaveConsole(c, f.what());
    }
  }
}

// Start-up from the settings on: also where the console starts over after a dropped line.
void restartConsole(Console& c, bool again) {
  loadUserSettings(c.ui, c.dir, c.settings, c.setupRequested);
  if (again)
    openWhenBack(c);
  else
    openRadio(c, false);  // CLEAR follows the first panel
  c.flags = ConsoleState{};
  showTitle(c);
  drawStaticPanel(c);
}

void afterCommand(Console& c, bool control) {
  for (int i = 0; i < (control ? 2 : 1); ++i) {
    showSelectPrompt(c);
    waitSeconds(c.ui, c.settings.fastDelay);
  }
}

// One pass after another until the exit is confirmed. After a device error the first pass
// goes straight to the key reader: a radio that stays silent would otherwise raise its
// time-out again before the operator could reach any key, Q included.
// The radio refuses a store into a locked channel without a sign but its dump, which then
// shows another channel: said on a free row.
void checkStore(Console& c) {
  const int asked = std::exchange(c.flags.storeSent, -1);
  if (asked < 0 || c.status.channel == asked) return;
  showNotice(c.ui, "channel " + twoDigits(asked) +
                       " did not take the store (locked, or keys lost on the line)");
}

// After a start, the first status is read and the panel drawn before anything else: CLEAR, which
// ends an entry a program stopped outright left half-typed, follows it with its pause.
void mainLoop(Console& c, bool started) {
  bool refreshFirst = started;
  for (;;) {
    if (refreshFirst) {
      refreshPanel(c);
      checkStore(c);
    }
    if (std::exchange(started, false)) sendClear(c.link);
    refreshFirst = true;
    const char key = readConsoleKey(c);
    dispatchKey(c, key);
    afterCommand(c, key < ' ' || key == 'Q');  // a control key, or Q
    if (c.flags.quitRequested) return;
  }
}

}  // namespace

void showTitle(Console& c) {
  Ui& ui = c.ui;
  setColours(ui, kPanelText);
  ui.screen.clear();
  drawBox(ui, kTitleBox, kTitleColours, kPanelText);
  printCentred(ui, kTitleRow, "TORVEK");
  printCentred(ui, kVersionRow, "Version");
  printCentred(ui, kVersionRow + 1, "1.00a");
  waitSeconds(ui, kPromptMessageSeconds);
}

int runConsole(Console& c) {
  Recovery entry = Recovery::Restart;
  bool started = false;
  for (;;) {
    try {
      if (entry == Recovery::Restart) restartConsole(c, std::exchange(started, true));
      showSelectPrompt(c);
      mainLoop(c, entry == Recovery::Restart);
      endConsole(c);
      return 0;
    } catch (const Fault& f) {
      entry = handleError(c, f.code(), f.what());
    } catch (const std::exception& e) {
      handleError(c, errc::kInternalError, std::string("internal error: ") + e.what());
    }
  }
}

}  // namespace paragon::console
