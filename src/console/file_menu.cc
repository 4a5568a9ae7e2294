/*
 * Runs the memory-file menu as a loop that lasts until Esc: a pass asks for a key, then hands over
 * to a dialog or refuses. Transfers are given a callback that redraws the panel.
 */
#include "console/file_menu.h"

#include "console/console_layout.h"
#include "console/front_panel.h"
#include "console/torvek_form.h"
#include "dialogs/check_dialogs.h"
#include "dialogs/open_file_dialog.h"
#include "dialogs/record_dialogs.h"
#include "platform/key_decoder.h"
#include "screen/screen_ops.h"

namespace paragon::console {

StatusView panelView(Console& c) {
  // The callback holds a reference, so it must not outlive c. It draws what c.status already
  // contains and asks the radio for nothing.
  return [&c] {
    drawVfo(c);
    drawPanelFields(c);
  };
}

void showNoFile(Console& c) {
  printAtPlace(c.ui, kPrompt, "NO Memory file present . . .");
  clearToPromptEnd(c.ui);
  alertTones(c.ui);
  waitSeconds(c.ui, kPromptMessageSeconds);
}

void fileMenu(Console& c) {
  Ui& ui = c.ui;
  const bool verify = c.settings.verifyOn();
  for (;;) {
    char key;
    {
      // The menu's text stays as it is; the two checks are named on a free row beside it.
      const RowShown hint(ui, 23, kPrompt.column, kCheckKeysHint);
      // The enclosing block ends the hint's lifetime once a key is in, before a dialog draws.
      key = askKeyAt(ui, kPrompt, true, "A)dd D)isp E)dit L)oad O)pen S)ave :?",
                     "AaDdEeLlOoSsVvUu\x1b");
    }
    if (key == kEsc) {
      showSelectPrompt(ui);
      return;
    }
    // Looked up on every pass, since O may have opened a file meanwhile. O and S go ahead without
    // this check.
    const bool open = c.store.file.isOpen();
    switch (key) {
      case 'O': openFileDialog(ui, c.store, verify); break;
      case 'S': saveRadioMemories(c, panelView(c)); break;
      case 'A': open ? addRecords(ui, c.store, verify) : showNoFile(c); break;
      case 'E': open ? editRecords(ui, c.store, verify) : showNoFile(c); break;
      case 'L': open ? loadRadioMemories(c, panelView(c)) : showNoFile(c); break;
      case 'D': open ? listOrPrint(c.ui, c, panelDateText(c)) : showNoFile(c); break;
      case 'V': open ? verifyRadioMemories(c, panelView(c)) : showNoFile(c); break;
      case 'U': open ? updateRadioMemories(c, panelView(c)) : showNoFile(c); break;
    }
  }
}

}  // namespace paragon::console
