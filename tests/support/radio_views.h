#pragma once
// The view of a radio that the servers' tests start from: 14.250.00 MHz USB, filter 2.4, on
// VFO A, answering.
#include "radio/radio_commands.h"

namespace paragon::testing {

inline RadioView usbView(int stepHz = 10) {
  RadioView view;
  DecodedStatus s;
  s.frequency = 1425000;
  s.mode = findMode("USB ");
  s.filter = findFilter("2.4");
  s.stepHz = stepHz;
  view.take(s);
  view.known = true;
  return view;
}

}  // namespace paragon::testing
