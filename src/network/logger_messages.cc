#include "network/logger_messages.h"

#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>

#include "memfile/radio_values.h"

namespace paragon {
namespace {

// Text for an XML element's content.
std::string xmlText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (static_cast<unsigned char>(c) >= 0x20)
      out += c;
  }
  return out;
}

}  // namespace

std::optional<LoggedRadio> loggedRadio(const RadioView& view) {
  if (!view.known) return std::nullopt;
  const DecodedStatus& s = view.status;
  LoggedRadio r;
  r.rxHz = frequencyHz(s);
  r.txHz = r.rxHz;
  r.split = s.split;
  // In split the radio transmits on the other VFO, as the panel last showed it.
  if (s.split)
    if (const auto other = lastSeenHz(view, s.vfo == Vfo::A ? Vfo::B : Vfo::A)) r.txHz = *other;
  if (const RadioMode* m = reportedMode(view)) r.mode = std::string(m->csv);
  return r;
}

std::string n1mmRadioInfo(const LoggedRadio& radio, std::string_view stationName,
                          std::string_view radioName) {
  const auto tens = [](long long hz) { return std::to_string(hz / 10); };
  const auto flag = [](bool b) { return b ? "True" : "False"; };
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<RadioInfo>\r\n";
  const auto field = [&x](std::string_view name, const std::string& value) {
    x.append("\t<").append(name).append(">").append(value).append("</").append(name).append(
        ">\r\n");
  };
  field("app", "paragon-rigd");
  field("StationName", xmlText(stationName));
  field("RadioNr", "1");
  field("Freq", tens(radio.rxHz));
  field("TXFreq", tens(radio.txHz));
  field("Mode", xmlText(radio.mode));
  field("OpCall", "");
  field("IsRunning", "False");
  field("FocusEntry", "0");
  field("EntryWindowHwnd", "0");
  field("Antenna", "-1");
  field("Rotors", "");
  field("FocusRadioNr", "1");
  field("IsStereo", "False");
  field("IsSplit", flag(radio.split));
  field("ActiveRadioNr", "1");
  // The radio's line says nothing of transmitting.
  field("IsTransmitting", "False");
  field("FunctionKeyCaption", "");
  field("RadioName", xmlText(radioName));
  field("AuxAntSelected", "-1");
  field("AuxAntSelectedName", "");
  field("IsConnected", "True");
  x += "</RadioInfo>\r\n";
  return x;
}

std::string wavelogRadioBody(const LoggedRadio& radio, std::string_view key,
                             std::string_view radioName, long long utcSeconds) {
  const auto t = static_cast<std::time_t>(utcSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M", &utc);
  nlohmann::json j = {{"key", std::string(key)},
                      {"radio", std::string(radioName)},
                      {"frequency", radio.txHz},
                      {"mode", radio.mode},
                      {"timestamp", stamp}};
  if (radio.split) {
    j["frequency_rx"] = radio.rxHz;
    j["mode_rx"] = radio.mode;
  }
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<CallbackTune> readCallbackPath(std::string_view path, std::string& why) {
  // "/7010600/cw": hertz, then the mode's name in any case.
  if (path.size() < 4 || path.front() != '/') {
    why = "the callback takes GET /HZ/MODE, as /7010600/cw";
    return std::nullopt;
  }
  path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view digits = path.substr(0, slash);
  std::string mode(slash == std::string_view::npos ? "" : path.substr(slash + 1));
  while (!mode.empty() && mode.back() == '/') mode.pop_back();
  const bool number = !digits.empty() && digits.size() <= 9 &&
                      digits.find_first_not_of("0123456789") == std::string_view::npos;
  const bool word =
      !mode.empty() && mode.size() <= 8 &&
      mode.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-") ==
          std::string::npos;
  if (!number || !word) {
    why = "the callback takes GET /HZ/MODE, as /7010600/cw";
    return std::nullopt;
  }
  const long long hz = std::stoll(std::string(digits));
  if (hz < kLowestHz || hz > kHighestShownHz) {
    why = std::string(kEntryRangeRefusal);
    return std::nullopt;
  }
  for (char& c : mode) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The sites name a sideband's digital modes by their sideband; "SSB" by the band's usual one.
  if (mode == "SSB") mode = hz < 10'000'000 ? "LSB" : "USB";
  if (mode == "DATA-U" || mode == "PKTUSB" || mode == "FT8" || mode == "FT4") mode = "USB";
  if (mode == "DATA-L" || mode == "PKTLSB") mode = "LSB";
  const RadioMode* m = modeNamed(mode);
  if (!m) {
    why = "the radio has no mode " + mode + ": USB, LSB, CW, AM, FM or RTTY";
    return std::nullopt;
  }
  return CallbackTune{hz / 10 * 10, m};
}

}  // namespace paragon
