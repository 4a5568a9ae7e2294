/*
 * Runs the utility's menu from settings to exit: each pass shows the verify switch, waits for one
 * accepted key and hands it to the dispatcher, which calls a dialog or a radio transfer. The
 * shared Utility carries the state between keys: whether the radio is connected, whether a memory
 * file is open and whether to quit. Connecting must come before load, save, verify and update, and
 * these refuse until it is done. An exception from a menu action is shown, and then the menu
 * resumes.
 */
#include "utility/utility_menu.h"

#include <algorithm>

#include "dialogs/check_dialogs.h"
#include "dialogs/open_file_dialog.h"
#include "dialogs/record_dialogs.h"
#include "dialogs/settings_entry.h"
#include "foundations/field_text.h"
#include "platform/fault.h"
#include "platform/key_decoder.h"
#include "platform/terminal_guard.h"
#include "screen/screen_ops.h"
#include "utility/utility_layout.h"
#include "utility/utility_screen.h"

namespace paragon::utility {

// The callback holds a reference to `u`, not a copy, so it draws the state at the time of the call
// and must not outlive `u`.
StatusView vfoLineView(Utility& u) {
  return [&u] { showVfoLine(u); };
}

void showNothingLoaded(Utility& u) {
  errorTone(u.ui);
  printAt(u.ui, kPrompt, "Nothing loaded or saved . . .");
  clearToPromptEnd(u.ui);
  errorTone(u.ui);
  waitSeconds(u.ui, kPromptMessageSeconds);
  showNotice(u.ui, "no memory file is open: press O to open or create one");
}

void showNotConnected(Utility& u) {
  printAt(u.ui, kPrompt, "PARAGON not connected . . .");
  clearToPromptEnd(u.ui);
  alertTones(u.ui);
  // Long enough to be read, whatever the fast delay.
  waitSeconds(u.ui, std::max(kReadableSeconds, u.settings.fastDelay));
  showNotice(u.ui, "the radio is not connected: press C to connect to the radio");
}

void connectRadio(Utility& u) {
  Ui& ui = u.ui;
  if (u.radioConnected) {
    errorTone(ui);
    printAt(ui, kPrompt, "PARAGON serial port is connected.");
    clearToPromptEnd(ui);
    waitSeconds(ui, kPromptMessageSeconds);
    return;
  }
  // Any answer but Yes leaves the port unopened and the flag false, so C can be tried again.
  if (confirm(ui, u.settings.verifyOn(), kPrompt, "Connect to PARAGON Y/N?") != Answer::Yes) return;
  ui.screen.showCursor(false);
  ui.present();
  openRadio(u);
  refreshStatus(u.ui, u);
  showVfoLine(u);
  // Set last: if opening the port or reading the status throws, the menu still counts the radio as
  // unconnected.
  u.radioConnected = true;
}

void dispatchMenuKey(Utility& u, char key) {
  const bool open = u.store.file.isOpen();
  const bool verify = u.settings.verifyOn();
  switch (key) {
    case 'Q': u.quitRequested = true; return;
    case ctrl('Z'): {  // erase makes its own connection test
      return eraseAllMemories(u, vfoLineView(u), u.radioConnected);
    }
    case 'C': return connectRadio(u);
    case 'N':
    case 'O': return openFileDialog(u.ui, u.store, verify);
    case 'A': return open ? addRecords(u.ui, u.store, verify) : showNothingLoaded(u);
    case 'E': return open ? editRecords(u.ui, u.store, verify) : showNothingLoaded(u);
    case 'D':
      if (!open) return showNothingLoaded(u);
      // The date comes from the status read on connecting; without a radio the listing gets no
      // date.
      return listOrPrint(u.ui, u,
                         u.radioConnected
                             ? std::optional(dateText(u.status, u.ui.form.statusDecoding))
                             : std::nullopt);
    case 'L': {
      // The connection is tested before the file, so with both lacking the operator is told about
      // the radio first.
      if (!u.radioConnected) return showNotConnected(u);
      if (!open) return showNothingLoaded(u);
      return loadRadioMemories(u, vfoLineView(u));
    }
    case 'S': {
      // No test for an open file here, unlike L, V and U.
      if (!u.radioConnected) return showNotConnected(u);
      return saveRadioMemories(u, vfoLineView(u));
    }
    case 'V':
    case 'U': {
      if (!u.radioConnected) return showNotConnected(u);
      if (!open) return showNothingLoaded(u);
      return key == 'V' ? verifyRadioMemories(u, vfoLineView(u))
                        : updateRadioMemories(u, vfoLineView(u));
    }
    default: return;
  }
}

void handleError(Utility& u, const std::string& what) {
  Ui& ui = u.ui;
  setColours(ui, kPlainText);
  clearMessageArea(ui);
  alertTones(ui);
  showFaultDetail(ui, what);
  // Only the spacebar is accepted, so the fault detail stays up until the operator has answered.
  askKeyAt(ui, kPrompt, false, "ERROR: Press spacebar . . .", " ");
  clearFaultDetail(ui);
}

void runMenu(Utility& u) {
  Ui& ui = u.ui;
  for (;;) {
    try {
      // Cleared again after each fault, so the inner loop restarts.
      u.quitRequested = false;
      while (!u.quitRequested) {
        if (u.settings.verifyOn())
          printAt(ui, kVerifyOnCell, "Verify ON");
        else
          printAt(ui, kVerifyOffCell, "Verify OFF");
        clearPromptLine(ui);
        // Declared outside the block so that the hint's lifetime ends before the key is
        // dispatched.
        char key;
        {
          // The menu's lines stay as they are; the two checks are named on a free row beside
          // them.
          const RowShown hint(ui, kHintCell.row, kHintCell.column, kCheckKeysHint);
          key = askKeyAt(ui, kPrompt, true, "CHOOSE: ?", "AaCcDdEeLlNnOoQqSsVvUu\x1a");
        }
        dispatchMenuKey(u, key);
      }
      return;
    } catch (const std::exception& e) {  // a Fault, or a failure of the program itself
      // An exception thrown while reporting is not caught here and leaves runMenu.
      handleError(u, e.what());
    }
  }
}

int runUtility(Utility& u) {
  loadUserSettings(u.ui, u.dir, u.settings, u.setupRequested);
  showMenuScreen(u);
  u.radioConnected = false;
  runMenu(u);
  // Reached only after Q.
  closeAll(u);
  setColours(u.ui, kPlainText);
  u.ui.screen.clear();
  u.ui.present();
  return 0;
}

}  // namespace paragon::utility
