#include "radio/radio_session.h"

#include "platform/fault.h"
#include "radio/radio_entries.h"

namespace paragon {

RadioSession::RadioSession(Clock& c, std::filesystem::path folder, SerialOpener serial,
                           std::string port, PrinterOpener printer)
    : clock(c),
      dir(std::move(folder)),
      openSerial(std::move(serial)),
      portName(std::move(port)),
      openPrinter(std::move(printer)),
      store(dir) {
  link.clock = &clock;
  link.keyDelay = &settings.fastDelay;
}

void openRadio(RadioSession& s, bool clear) {
  openRadioLink(s.link, s.openSerial, s.portName);
  // A program stopped outright (kill -9, a power cut) may have left an entry half-typed: a
  // channel selection that would take the next key as its digit, a frequency that the next
  // mode key would end.
  if (clear) sendClear(s.link);
}

std::string readRadioStatus(RadioSession& s) {
  try {
    requestStatus(s.link, s.dump);
  } catch (const Fault&) {
    s.statusKnown = false;
    if (s.statusSeen) s.statusSeen(nullptr);
    throw;
  }
  decodeStatus(s.dump, s.status);
  s.statusKnown = true;
  if (s.statusSeen && s.statusHeld == 0) s.statusSeen(&s.status);
  return s.link.port ? s.link.port->takeNotice() : std::string();
}

void closeAll(RadioSession& s) {
  closeRadioLink(s.link);
  closeMemoryFile(s.store);
}

}  // namespace paragon
