#pragma once
// What a program does while it waits for the operator (the console at its prompt) or for
// nothing at all (the headless server): it carries out the network's sets and asks the radio
// for its status every poll period, so that its view and the reads follow the radio.
#include <functional>

#include "radio/radio_session.h"

namespace paragon {

class RigService;
class Wakeup;

struct IdleWork {
  RigService* rig = nullptr;  // none: no network server
  double pollSeconds = 0;     // 0: no polling
  // Reads and decodes the status and redraws the program's view of it.
  StatusRefresh refresh;
  // The same for a poll, when it differs (the console's poll says nothing of a silent radio
  // but one notice); none: `refresh`.
  StatusRefresh poll;
  // Whether someone watches the radio now (a page, a client): then, with polling on, the status
  // is asked for `watchedSeconds` after the last one was read (or the poll period, when that is
  // shorter), whenever no set waits. None: nobody.
  std::function<bool()> watched;
  double watchedSeconds = 0;
};

// Sleeps up to `seconds` (below 0: no limit) or until `wake` is raised; true when the
// program has something of its own to do (a key was typed), which ends the idle time.
using IdleWait = std::function<bool(double seconds, const Wakeup* wake)>;

// Serves until `wait` returns true. With neither a server nor polling it returns at once.
// A Fault of the radio ends it too (the program's error handling takes over); the sets are
// refused as busy from the moment it ends.
void serveWhileIdle(RadioSession& s, const IdleWork& work, const IdleWait& wait);

}  // namespace paragon
