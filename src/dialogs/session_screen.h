#pragma once
// A radio program with a screen: the session, and the program's screen beside it. The link's
// pauses show the screen first, so that what led up to a pause is on the terminal during it.
#include <filesystem>
#include <functional>
#include <string>

#include "radio/radio_session.h"
#include "screen/ui.h"

namespace paragon {

struct SessionWithScreen : RadioSession {
  SessionWithScreen(Ui& u, std::filesystem::path folder, SerialOpener serial, std::string port,
                    PrinterOpener printer);
  Ui& ui;
  // The operator asked for the settings' entry screen at the start (--setup).
  bool setupRequested = false;
};

// Asks the radio for its status; what the line has to tell the operator is shown as a notice.
void refreshStatus(Ui& ui, RadioSession& s, bool dateShown = false);

// "P)rinter or C)onsole ?": lists the open file on the screen or prints its tables. The date
// of a printed table is the radio's once it has answered, the computer's before.
void listOrPrint(Ui& ui, RadioSession& s, bool radioConnected);

}  // namespace paragon
