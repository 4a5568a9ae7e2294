#include "console/file_menu.h"

#include "console/front_panel.h"
#include "foundations/screen_ops.h"
#include "memfile/listing.h"
#include "memfile/open_file_dialog.h"
#include "memfile/printing.h"
#include "memfile/record_dialogs.h"

namespace paragon::console {

TransferContext transferContext(Console& c) {
  return TransferContext{c.ui, c.store, c.link, c.dump, c.status, c.settings.verifyOn(), [&c] {
                           drawVfo(c);
                           drawPanelFields(c);
                         }};
}

void showNoFile(Console& c) {
  printAt(c.ui, 15, 11, "NO Memory file present . . .");
  clearToPromptEnd(c.ui);
  alertTones(c.ui);
  waitSeconds(c.ui, 2.0f);
}

void fileMenu(Console& c) {
  Ui& ui = c.ui;
  const bool verify = c.settings.verifyOn();
  for (;;) {
    const char key =
        askKeyAt(ui, 15, 11, true, "A)dd D)isp E)dit L)oad O)pen S)ave :?", "AaDdEeLlOoSs\x1b");
    if (key == 27) {
      showSelectPrompt(ui);
      return;
    }
    const bool open = c.store.file.fileOpen;
    switch (key) {
      case 'O': openFileDialog(ui, c.store, verify); break;
      case 'S': {
        TransferContext t = transferContext(c);
        saveRadioMemories(t);
        break;
      }
      case 'A': open ? addRecords(ui, c.store, verify) : showNoFile(c); break;
      case 'E': open ? editRecords(ui, c.store, verify) : showNoFile(c); break;
      case 'L': {
        if (!open) {
          showNoFile(c);
          break;
        }
        TransferContext t = transferContext(c);
        loadRadioMemories(t);
        break;
      }
      case 'D': {
        if (!open) {
          showNoFile(c);
          break;
        }
        const char where = askKeyAt(ui, 15, 11, true, "P)rinter or C)onsole ?", "PpCc\x1b");
        if (where == 'C') listRecords(ui, c.store);
        if (where == 'P')
          printTables(ui, c.store, verify,
                      PrintJob{c.settings.callSign, c.status.dateText, ui.clock.today().year,
                               c.openPrinter});
        break;
      }
    }
  }
}

}  // namespace paragon::console
