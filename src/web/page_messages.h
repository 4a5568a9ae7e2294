#pragma once
// What the browser station's pages and the station say to each other over the WebSocket, as
// JSON: the radio's state as the panel shows it, and the sets a page asks for.
//
//   to a page:  {"type":"state","known":true,"hz":14250000,"vfo":"A","mode":"USB",...}
//               {"type":"hello","user":..,"role":..,"modes":["USB",..],"filters":["6.0",..]}
//               {"type":"control","holder":..,"you":..}
//               {"type":"result","id":7,"ok":false,"error":"take control first"}
//               {"type":"spot","hz":14029000,"call":"VU2TMP",...}  {"type":"spots","spots":[..]}
//               {"type":"cluster","on":true,"words":"Spots from ..."}
//               {"type":"audio","on":false,"why":"No audio from the station: ..."}, and to a
//               page that listens the receive audio's frames, binary (audio/audio_frames.h)
//   from one:   {"type":"take"}  {"type":"release"}  {"type":"ping"}  {"type":"listen","on":true}
//               {"type":"set","id":7,"what":"frequency","mhz":"21.074"}, and "what" "step"
//               ("up"), "mode" ("mode"), "filter" ("filter"), "vfo" ("vfo"), "split" ("on"),
//               "equalize" (A=B), "recall" and "store" ("channel": "07"), "clock" (the
//               station adds the hour and minute of its own clock, UTC)
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/dx_spots.h"
#include "radio/radio_commands.h"

namespace paragon::web {

using json = nlohmann::json;

// A message's field, whatever a page sent in it: its text, flag or whole number, or the empty
// text, false or `missing` for a field missing or of another type (never an exception).
std::string textField(const json& message, const char* name);
bool flagField(const json& message, const char* name);
long long numberField(const json& message, const char* name, long long missing = 0);

// The deepest a page's message or request body is nested ({"a":[...]} is 2).
inline constexpr int kDeepestMessage = 16;
// A page's message or a request's JSON body, parsed: a discarded value (is_discarded()) for one
// that is no JSON, or nested deeper than kDeepestMessage, which is refused before anything of
// it is built; the reason in `why` when asked.
json pageJson(std::string_view text, std::string* why = nullptr);

// A message's text; never an exception (bytes that are no UTF-8 are replaced).
std::string messageText(const json& message);

// The state message of a view, typed: hertz as whole numbers, the mode and filter by their
// names in the radio values table (null when the dump shows none), the channel as a number
// (null when none is shown), the call sign given; the tag and the call sign in the radio's own
// characters (code page 437), as the console draws them; the band and segment the region's band
// plan puts it in, and the plan's warning (empty for none).
std::string stateMessage(const RadioView& view, const std::string& callSign, int region);
// The first message a page is sent: who it is, and the radio's modes and filters (widest
// first), of which the panel makes its buttons, and the region's band plan for its band map.
std::string helloMessage(const std::string& user, const std::string& role, int region);
// A DX-cluster spot as the pages list it, with the mode a click tunes it in and its sort for the
// filter (the region's band plan decides where its comment does not); the spots kept, newest
// first; and the cluster's state in the pages' words.
std::string spotMessage(const DxSpot& spot, int region);
std::string spotsMessage(const std::vector<DxSpot>& spots, int region);
std::string clusterMessage(bool receiving, const std::string& words);

// Whether the station's receive audio comes, and why not when it does not.
std::string audioMessage(bool on, const std::string& why);
// The station's clock, milliseconds since the epoch: the hello gives it to the page, and the
// radio's time is set by it.
long long stationMs();

// The set a page's message asks for, checked as the console checks what its operator types:
// a frequency as its dialog takes it (0.1 to 29.999 MHz, rounded to the tens of hertz), a step
// by the step shown, the radio's modes and filters; nothing, with the reason, otherwise.
std::optional<RadioSet> pageSet(const json& message, const RadioView& view, std::string& why);

// A frequency typed with a decimal comma ("14,074") is refused with what to type instead:
// "use a point: 14.074"; empty for any other text.
std::string decimalCommaRefusal(std::string_view typed);
// The same from the message's text.
std::optional<RadioSet> pageSetOfText(std::string_view text, const RadioView& view,
                                      std::string& why);

}  // namespace paragon::web
