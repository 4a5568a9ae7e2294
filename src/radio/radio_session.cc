#include "radio/radio_session.h"

#include "foundations/field_text.h"
#include "foundations/screen_ops.h"
#include "memfile/listing.h"
#include "memfile/printing.h"
#include "platform/fault.h"
#include "radio/status_texts.h"

namespace paragon {

RadioSession::RadioSession(Ui& u, std::filesystem::path d, SerialOpener serial, std::string port,
                           PrinterOpener printer)
    : ui(u),
      dir(std::move(d)),
      openSerial(std::move(serial)),
      portName(std::move(port)),
      openPrinter(std::move(printer)),
      store(dir) {
  link.keyPause = [this] { waitSeconds(ui, settings.fastDelay); };
}

void openRadio(RadioSession& s) { openRadioLink(s.link, s.openSerial, s.portName); }

void readRadioStatus(RadioSession& s, bool dateShown) {
  try {
    requestStatus(s.link, s.dump);
  } catch (const Fault&) {
    if (s.statusSeen) s.statusSeen(nullptr);
    throw;
  }
  decodeStatus(s.dump, s.status, s.ui.form.statusDecoding, dateShown);
  if (s.statusSeen) s.statusSeen(&s.status);
  if (s.link.port)
    if (const std::string notice = s.link.port->takeNotice(); !notice.empty())
      showNotice(s.ui, notice);
}

void closeAll(RadioSession& s) {
  closeRadioLink(s.link);
  closeMemoryFile(s.store);
}

void listOrPrint(RadioSession& s, bool radioConnected) {
  Ui& ui = s.ui;
  const char where = askKeyAt(ui, {ui.form.promptRow, ui.form.promptColumn}, true,
                              "P)rinter or C)onsole ?", "PpCc\x1b");
  if (where == 'C') listRecords(ui, s.store);
  if (where != 'P') return;
  const Date today = ui.clock.today();
  const std::string date = radioConnected
                               ? dateText(s.status)
                               : monthName(twoDigits(today.month), twoDigits(today.day), true);
  printTables(ui, s.store, s.settings.verifyOn(),
              PrintJob{s.settings.callSign, date, today.year, s.openPrinter});
}

}  // namespace paragon
