#include "web/page_messages.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "foundations/field_text.h"
#include "memfile/radio_values.h"
#include "platform/cp437.h"
#include "radio/band_plan.h"
#include "radio/radio_commands.h"
#include "radio/status_texts.h"

namespace paragon::web {
namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

json hertzOrNull(std::optional<long long> hz) { return hz ? json(*hz) : json(nullptr); }

}  // namespace

std::string messageText(const json& message) {
  return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string textField(const json& message, const char* name) {
  const auto at = message.find(name);
  return at != message.end() && at->is_string() ? at->get<std::string>() : std::string();
}

bool flagField(const json& message, const char* name) {
  const auto at = message.find(name);
  return at != message.end() && at->is_boolean() && at->get<bool>();
}

long long numberField(const json& message, const char* name, long long missing) {
  const auto at = message.find(name);
  return at != message.end() && at->is_number_integer() ? at->get<long long>() : missing;
}

std::string stateMessage(const RadioView& view, const std::string& callSign, int region) {
  const DecodedStatus& s = view.status;
  json j = {{"type", "state"}, {"known", view.known}, {"call", cp437ToUtf8(callSign)}};
  if (!view.known && s.frequency == 0) return messageText(j);
  j["hz"] = frequencyHz(s);
  j["vfo"] = std::string(1, vfoLetter(s.vfo));
  j["vfoAHz"] = hertzOrNull(lastSeenHz(view, Vfo::A));
  j["vfoBHz"] = hertzOrNull(lastSeenHz(view, Vfo::B));
  j["split"] = s.split;
  // The repeater offset: signed hertz, and the side of the radio it moves.
  j["offsetHz"] = s.offset == OffsetSide::None ? json(nullptr)
                                               : json((s.offset == OffsetSide::Minus ? -1 : 1) *
                                                      static_cast<long long>(s.offsetSize) * 10000);
  j["offsetUse"] = s.offsetUse == OffsetUse::Receive    ? json("RX")
                   : s.offsetUse == OffsetUse::Transmit ? json("TX")
                                                        : json(nullptr);
  j["tuning"] = s.tuning;
  j["mode"] = s.mode && !s.tuning ? json(std::string(s.mode->csv)) : json(nullptr);
  // No filter's bit: the radio shows 2.5.
  j["filter"] = s.filter ? json(std::string(s.filter->text)) : json(nullptr);
  j["stepHz"] = s.stepHz;
  j["channel"] = s.channel >= 0 && s.channel <= kLastChannel ? json(s.channel) : json(nullptr);
  j["scratchPad"] = s.channel == kScratchPadChannel;
  j["tag"] = cp437ToUtf8(trimmed(s.tag));
  // The clock as the radio's digits read: hour, minute and second, month and day.
  j["time"] = {s.hour.value(), s.minute.value(), s.second.value()};
  j["date"] = {s.month.value(), s.day.value()};
  // Where the band plan puts the radio, and its advice (never a lock).
  const long long hz = frequencyHz(s);
  const BandSegment* segment = segmentAt(region, hz);
  const AmateurBand* band = amateurBandAt(region, hz);
  j["band"] = band ? json(std::string(band->name)) : json(nullptr);
  j["segment"] = segment ? json(std::string(segmentKey(segment->kind))) : json(nullptr);
  const BroadcastBand* broadcast = band ? nullptr : broadcastBandAt(hz);
  j["broadcast"] = broadcast ? json(std::string(broadcast->name)) : json(nullptr);
  j["warning"] = bandWarning(region, hz, s.mode && !s.tuning ? s.mode->csv : "");
  return messageText(j);
}

long long stationMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

namespace {

json spotJson(const DxSpot& spot, int region) {
  // The node's words are text for the page, never markup: the page puts them in as text.
  return {{"hz", spot.hz},
          {"call", spot.call},
          {"spotter", spot.spotter},
          {"comment", spot.comment},
          {"time", spot.time},
          {"ms", static_cast<long long>(spot.receivedMs)},
          {"mode", std::string(spotMode(region, spot.hz, spot.comment))},
          {"kind", std::string(spotKind(region, spot.hz, spot.comment))}};
}

}  // namespace

std::string spotMessage(const DxSpot& spot, int region) {
  json m = spotJson(spot, region);
  m["type"] = "spot";
  return messageText(m);
}

std::string spotsMessage(const std::vector<DxSpot>& spots, int region) {
  json list = json::array();
  for (const DxSpot& s : spots) list.push_back(spotJson(s, region));
  return messageText(json{{"type", "spots"}, {"spots", list}});
}

std::string clusterMessage(bool receiving, const std::string& words) {
  return messageText(json{{"type", "cluster"}, {"on", receiving}, {"words", words}});
}

std::string audioMessage(bool on, const std::string& why) {
  json m{{"type", "audio"}, {"on", on}};
  if (!on) m["why"] = why;
  return messageText(m);
}

std::string helloMessage(const std::string& user, const std::string& role, int region) {
  json modes = json::array(), filters = json::array();
  for (const RadioMode& m : kRadioModes) modes.push_back(std::string(m.csv));
  for (auto f = kRadioFilters.rbegin(); f != kRadioFilters.rend(); ++f)
    filters.push_back(std::string(f->text));
  // The station's clock, by which the page waits for a minute's start to set the radio's time.
  const long long utcMs = stationMs();
  // The region's band plan, which the band map draws.
  json plan = json::array();
  for (const AmateurBand& b : amateurBands(region)) {
    json segments = json::array();
    for (const BandSegment& g : b.segments)
      segments.push_back(
          {{"kind", std::string(segmentKey(g.kind))}, {"lowHz", g.lowHz}, {"highHz", g.highHz}});
    plan.push_back({{"name", std::string(b.name)},
                    {"lowHz", b.lowHz},
                    {"highHz", b.highHz},
                    {"segments", segments}});
  }
  return messageText(json{{"type", "hello"},
                          {"user", user},
                          {"role", role},
                          {"modes", modes},
                          {"filters", filters},
                          {"utcMs", utcMs},
                          {"region", region},
                          {"plan", plan}});
}

namespace {

// "21.074" as the console's frequency dialog takes it (MHz, one point at most), rounded half up
// to the tens of hertz the radio's entry takes; nothing with the reason for anything else.
std::optional<long long> tuneHz(const std::string& mhz, std::string& why) {
  why = decimalCommaRefusal(mhz);
  if (!why.empty()) return std::nullopt;
  why = kEntryRangeRefusal;
  const auto point = mhz.find('.');
  const std::string whole = mhz.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : mhz.substr(point + 1);
  const auto digitsOnly = [](const std::string& t) {
    return t.find_first_not_of("0123456789") == std::string::npos;
  };
  if (mhz.empty() || mhz.size() > 10 || mhz == "." || !digitsOnly(whole) || !digitsOnly(fraction))
    return std::nullopt;
  // Tens of hertz are the first five digits after the point; the sixth rounds them.
  const std::string tens = (fraction + "000000").substr(0, 6);
  long long hz =
      (whole.empty() ? 0 : std::stoll(whole)) * 1'000'000 + std::stoll(tens.substr(0, 5)) * 10;
  if (tens[5] >= '5') hz += 10;
  if (hz < kLowestHz || hz > kHighestEntryHz) return std::nullopt;
  why.clear();
  return hz;
}

}  // namespace

std::string decimalCommaRefusal(std::string_view typed) {
  const std::string text = trim(typed);
  const auto comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos ||
      text.find_first_not_of("0123456789,") != std::string::npos)
    return {};
  std::string pointed = text;
  pointed[comma] = '.';
  return "use a point: " + pointed;
}

std::optional<RadioSet> pageSet(const json& m, const RadioView& view, std::string& why) {
  RadioSet set;
  const std::string what = textField(m, "what");
  if (what == "frequency") {
    const auto hz = tuneHz(textField(m, "mhz"), why);
    if (!hz) return std::nullopt;
    set.kind = SetKind::Frequency;
    set.hz = *hz;
  } else if (what == "step") {
    if (!view.known) {
      why = "the radio is not answering";
      return std::nullopt;
    }
    set.kind = SetKind::Step;
    set.up = flagField(m, "up");
    const long long next = frequencyHz(view.status) + (set.up ? 1 : -1) * view.status.stepHz;
    if (next < kLowestHz || next > kHighestShownHz) {
      why = "the radio's range ends there";
      return std::nullopt;
    }
    set.hz = next;
  } else if (what == "mode") {
    set.kind = SetKind::Mode;
    set.mode = modeNamed(textField(m, "mode"));
    if (!set.mode) {
      why = "the radio's modes are " + allModeNames();
      return std::nullopt;
    }
  } else if (what == "filter") {
    set.kind = SetKind::Mode;
    set.filter = findFilter(textField(m, "filter"));
    set.mode = reportedMode(view);
    if (!set.filter || !set.mode) {
      why = set.filter ? "the radio shows no mode to give the filter"
                       : "the radio's filters are 6.0, 2.4, 1.8, .50 and .25";
      return std::nullopt;
    }
  } else if (what == "vfo") {
    const std::string v = textField(m, "vfo");
    if (v != "A" && v != "B") {
      why = "the VFO is A or B";
      return std::nullopt;
    }
    set.kind = SetKind::Vfo;
    set.vfo = v[0];
  } else if (what == "split") {
    set.kind = SetKind::Split;
    set.split = flagField(m, "on");
  } else if (what == "equalize") {
    set.kind = SetKind::Equalize;
  } else if (what == "recall" || what == "store") {
    const std::string channel = textField(m, "channel");
    const bool digits = !channel.empty() && channel.size() <= 2 &&
                        channel.find_first_not_of("0123456789") == std::string::npos;
    set.channel = digits ? std::atoi(channel.c_str()) : -1;
    if (set.channel < 0 || set.channel > kLastChannel) {
      why = "memory channels are 00 to " + twoDigits(kLastChannel);
      return std::nullopt;
    }
    set.kind = what == "recall" ? SetKind::Recall : SetKind::Store;
  } else if (what == "clock") {
    // The station puts its own clock's hour and minute in (the computer's, in UTC).
    set.kind = SetKind::Clock;
    set.hour = static_cast<int>(numberField(m, "hour", -1));
    set.minute = static_cast<int>(numberField(m, "minute", -1));
    set.atMinuteStart = flagField(m, "atMinuteStart");
    if (set.hour < 0 || set.hour > 23 || set.minute < 0 || set.minute > 59) {
      why = "no time to set";
      return std::nullopt;
    }
  } else {
    why = "no such control";
    return std::nullopt;
  }
  return set;
}

json pageJson(std::string_view text, std::string* why) {
  // The depth is counted over the text first: brackets inside strings (and their escapes) are
  // no nesting.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kDeepestMessage) {
        if (why) *why = "nested deeper than " + std::to_string(kDeepestMessage);
        return json(json::value_t::discarded);
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() && why) *why = "no JSON";
  return parsed;
}

std::optional<RadioSet> pageSetOfText(std::string_view text, const RadioView& view,
                                      std::string& why) {
  const json m = pageJson(text);
  if (m.is_discarded() || !m.is_object()) {
    why = "no message of the station";
    return std::nullopt;
  }
  return pageSet(m, view, why);
}

}  // namespace paragon::web
