#pragma once
// What every program that talks to the radio holds for its whole run: its clock, its folder,
// the settings, the link with its last status dump and the decoding of it, and the open memory
// file. It draws nothing: a program with a screen holds that beside it (session_screen.h), and
// each program adds only its own flags.
#include <filesystem>
#include <functional>
#include <string>

#include "memfile/memory_file.h"
#include "platform/interfaces.h"
#include "radio/radio_link.h"
#include "radio/status_dump.h"
#include "settings/user_settings.h"

namespace paragon {

struct RadioSession {
  RadioSession(Clock& c, std::filesystem::path folder, SerialOpener serial, std::string port,
               PrinterOpener printer);
  // The link's pause reads this session's settings: it stays where it was made.
  RadioSession(const RadioSession&) = delete;
  RadioSession& operator=(const RadioSession&) = delete;

  Clock& clock;
  std::filesystem::path dir;  // where PARAGON.USR and the memory files are
  SerialOpener openSerial;
  std::string portName;
  PrinterOpener openPrinter;
  UserSettings settings;
  RadioLink link;  // each key sent is followed by the fast delay of `settings`
  StatusDump dump;
  DecodedStatus status;
  MemoryStore store;  // the open memory file, its tables and the record buffer
  // The days the snapshots made before a load, an update or an erase are kept; 0: none is made.
  int snapshotDays = 30;  // as kSnapshotDaysKept
  // Told of every status decoded, and with nullptr of every request that failed; not of the
  // statuses read while a StatusHeld lives.
  std::function<void(const DecodedStatus*)> statusSeen;
  int statusHeld = 0;
  bool statusKnown = false;  // the last status request was answered and decoded
};

// While one lives, the statuses read are not told to `statusSeen`: a transfer that steps
// through the channels shows each of them, and the network's reads go on answering the radio as
// the operator had it (a logging program polling meanwhile would log each channel read).
class StatusHeld {
 public:
  explicit StatusHeld(RadioSession& s) : s_(s) { ++s_.statusHeld; }
  // The moment the transfer ends, the network's reads answer the radio as it left it (the last
  // status read), not as it was before, however long the operator stays in the menu.
  ~StatusHeld() {
    if (--s_.statusHeld == 0 && s_.statusSeen && s_.statusKnown) s_.statusSeen(&s_.status);
  }
  StatusHeld(const StatusHeld&) = delete;
  StatusHeld& operator=(const StatusHeld&) = delete;

 private:
  RadioSession& s_;
};

// How a program asks the radio for its status, decodes it and shows it, where the network's
// sets and polls want a fresh one: the console redraws its panel fields, the headless server
// only reads it. (The transfers read their statuses themselves and tell their observer.)
using StatusRefresh = std::function<void()>;

// Opens the serial port named by the session (a port already open is closed first), then sends
// CLEAR unless `clear` is false (the console sends it after its first panel).
void openRadio(RadioSession& s, bool clear = true);
// Asks the radio for its status and decodes it. Returns what the line has to tell the operator,
// if anything.
[[nodiscard]] std::string readRadioStatus(RadioSession& s);
// Closes the link and the memory file, as every way out of a program does.
void closeAll(RadioSession& s);

}  // namespace paragon
