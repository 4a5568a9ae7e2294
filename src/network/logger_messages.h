#pragma once
// What the loggers are told of the radio, rendered from its view: the N1MM Logger+ radio
// broadcast (UDP XML, the frequencies in tens of hertz) and the radio API post of Wavelog and
// Cloudlog (JSON, hertz); and what their tune-back callback asks, read.
#include <optional>
#include <string>
#include <string_view>

#include "radio/radio_commands.h"

namespace paragon {

// The radio as the loggers take it: receive and transmit frequency (they differ in split, the
// transmit one the other VFO's), and the mode by the radio values table's name.
struct LoggedRadio {
  long long rxHz = 0, txHz = 0;
  std::string mode;  // "USB", "CW"; empty before the radio showed one
  bool split = false;
  bool operator==(const LoggedRadio&) const = default;
};
// Nothing while the radio is not known.
std::optional<LoggedRadio> loggedRadio(const RadioView& view);

// <RadioInfo> as N1MM Logger+ sends it, for radio 1, the only one.
std::string n1mmRadioInfo(const LoggedRadio& radio, std::string_view stationName,
                          std::string_view radioName);

// The body of a POST to Wavelog's or Cloudlog's api/radio: the key, the radio's name, the
// frequency and mode (the transmit ones, and the receive ones as well in split), and the time
// ("2027/01/05 14:09", UTC).
std::string wavelogRadioBody(const LoggedRadio& radio, std::string_view key,
                             std::string_view radioName, long long utcSeconds);

// The tune-back callback's GET /<hz>/<mode> ("/7010600/cw"): the frequency and the mode, or
// nothing with the reason (a frequency outside the radio's 0.1 to 29.999 MHz, a mode it has not).
struct CallbackTune {
  long long hz = 0;
  const RadioMode* mode = nullptr;
};
std::optional<CallbackTune> readCallbackPath(std::string_view path, std::string& why);

}  // namespace paragon
