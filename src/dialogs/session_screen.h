#pragma once
// A radio program with a screen: the session, and the program's screen beside it. The link's
// pauses show the screen first, so that what led up to a pause is on the terminal during it.
#include <filesystem>
#include <functional>
#include <optional>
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

// How a program shows the status just read: the console redraws its panel fields, the utility
// its one-line VFO view.
using StatusView = std::function<void()>;

// Asks the radio for its status; what the line has to tell the operator is shown as a notice.
void refreshStatus(Ui& ui, RadioSession& s);

// "P)rinter or C)onsole ?": lists the open file on the screen or prints its tables. The date
// of a printed table is the radio's once it has answered (`radioDate`, as the program shows
// it), the computer's before.
void listOrPrint(Ui& ui, RadioSession& s, const std::optional<std::string>& radioDate);

}  // namespace paragon
