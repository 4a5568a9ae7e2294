#pragma once
// VELTRAN, the memory-file utility: the program-wide state its menu and dialogs share.
#include <filesystem>
#include <string>

#include "foundations/ui.h"
#include "memfile/memory_file.h"
#include "radio/radio_link.h"
#include "radio/status_dump.h"
#include "settings/user_settings.h"

namespace paragon::utility {

struct Utility {
  Utility(Ui& u, std::filesystem::path d, SerialOpener serial, std::string port,
          PrinterOpener printer)
      : ui(u),
        dir(std::move(d)),
        openSerial(std::move(serial)),
        portName(std::move(port)),
        openPrinter(std::move(printer)),
        store(dir) {}
  Ui& ui;
  std::filesystem::path dir;  // where PARAGON.USR and the memory files are
  SerialOpener openSerial;
  std::string portName;
  PrinterOpener openPrinter;
  UserSettings settings;
  RadioLink link;
  StatusDump dump;
  DecodedStatus status;
  MemoryStore store;  // the open memory file, its tables and the record buffer
  // Set once the port is open and the radio has answered; never cleared.
  bool radioConnected = false;
  bool quitRequested = false;
};

// Reads the settings (or runs the entry screen), draws the menu screen and runs the menu
// until Q; returns the exit status. Throws ProgramExit when the operator leaves the entry
// screen, Fault when the settings cannot be read.
int runUtility(Utility& u);

}  // namespace paragon::utility
