#pragma once
// What the browser station's pages and the station say to each other over the WebSocket, as
// JSON: the radio's state as the panel shows it, and the sets a page asks for.
//
//   to a page:  {"type":"state","known":true,"frequency":"14.250.00","vfo":"A","mode":"USB",...}
//               {"type":"hello","user":..,"role":..}  {"type":"control","holder":..,"you":..}
//               {"type":"result","id":7,"ok":false,"error":"take control first"}
//   from one:   {"type":"take"}  {"type":"release"}  {"type":"ping"}
//               {"type":"set","id":7,"what":"frequency","mhz":"21.074"}, and "what" "step"
//               ("up"), "mode" ("mode"), "filter" ("filter"), "vfo" ("vfo"), "split" ("on")
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "network/rig_protocol.h"

namespace paragon::web {

using json = nlohmann::json;

// The state message of a view, with the call sign the panel shows.
std::string stateMessage(const rig::RadioView& view, const std::string& callSign);

// The set a page's message asks for, checked as the console checks what its operator types:
// a frequency as its dialog takes it (0.1 to 29.999 MHz, rounded to the tens of hertz), a step
// by the step shown, the radio's modes and filters; nothing, with the reason, otherwise.
std::optional<rig::RadioSet> pageSet(const json& message, const rig::RadioView& view,
                                     std::string& why);
std::optional<rig::RadioSet> pageSet(std::string_view text, const rig::RadioView& view,
                                     std::string& why);

}  // namespace paragon::web
