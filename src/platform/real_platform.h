#pragma once
// The real devices of one program run, wired together.
#include <memory>

#include "platform/bell_speaker.h"
#include "platform/curses_terminal.h"
#include "platform/printer_spool.h"
#include "platform/radio_opener.h"
#include "platform/serial_trace.h"
#include "platform/system_clock.h"
#include "platform/termios_serial.h"

namespace paragon {

struct RealPlatform {
  RealPlatform();
  // First: a trace file that cannot be opened stops the program before the screen is taken.
  std::shared_ptr<TraceFile> trace = traceFromEnvironment();
  TextScreen screen;
  SystemClock clock;
  CursesTerminal terminal{screen};
  BellSpeaker speaker{terminal, clock};
  SerialOpener openSerial;
  PrinterOpener openPrinter;
  std::string serialPath;
};

}  // namespace paragon
