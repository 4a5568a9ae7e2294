#pragma once
// TORVEK, the console: the program-wide state its operations share.
#include <filesystem>
#include <string>

#include "foundations/ui.h"
#include "memfile/memory_file.h"
#include "radio/radio_link.h"
#include "radio/status_dump.h"
#include "settings/user_settings.h"

namespace paragon::console {

// The console's flags; they mirror what the console last sent and are not read back.
struct ConsoleState {
  bool lockMarked = false;     // the LCK "*" at row 4, column 62
  bool memoryTune = false;     // the "*" at row 4, column 18 and the arrows at row 11
  bool quitRequested = false;  // the operator confirmed the exit
};

struct Console {
  Console(Ui& u, std::filesystem::path d, SerialOpener serial, std::string port,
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
  ConsoleState flags;
  MemoryStore store;  // the open memory file, its tables and the record buffer
};

}  // namespace paragon::console
