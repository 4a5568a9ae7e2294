/*
 * Ties a radio session to the screen: link pauses present it, status notices appear on it, and the
 * open store is listed there or printed.
 */
#include "dialogs/session_screen.h"

#include "dialogs/listing.h"
#include "dialogs/printing.h"
#include "foundations/field_text.h"
#include "radio/status_texts.h"
#include "screen/screen_ops.h"

namespace paragon {

SessionWithScreen::SessionWithScreen(Ui& u, std::filesystem::path folder, SerialOpener serial,
                                     std::string port, PrinterOpener printer)
    : RadioSession(u.clock, std::move(folder), std::move(serial), std::move(port),
                   std::move(printer)),
      ui(u) {
  // The callback keeps this object's address, so the session must stay where it was constructed.
  link.beforePause = [this] { ui.present(); };
}

void refreshStatus(Ui& ui, RadioSession& s) {
  if (const std::string notice = readRadioStatus(s); !notice.empty()) showNotice(ui, notice);
}

void listOrPrint(Ui& ui, RadioSession& s, const std::optional<std::string>& radioDate) {
  const char where = askKeyAt(ui, {ui.form.promptRow, ui.form.promptColumn}, true,
                              "P)rinter or C)onsole ?", "PpCc\x1b");
  if (where == 'C') listRecords(ui, s.store);
  // Escape matches neither test and ends here with nothing done; C ends here after its listing.
  if (where != 'P') return;
  // The year comes from the computer's clock even when radioDate supplies the date text.
  const Date today = ui.clock.today();
  const std::string date =
      radioDate ? *radioDate : monthName(twoDigits(today.month), twoDigits(today.day), true);
  printTables(ui, s.store, s.settings.verifyOn(),
              PrintJob{s.settings.callSign, date, today.year, s.openPrinter});
}

}  // namespace paragon
