#include "web/page_messages.h"

#include <algorithm>
#include <cstdlib>

#include "foundations/field_text.h"
#include "memfile/radio_values.h"
#include "network/rig_protocol.h"
#include "platform/cp437.h"
#include "radio/status_texts.h"

namespace paragon::web {
namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string otherFrequency(const rig::RadioView& view, Vfo v) {
  if (view.known && view.status.vfo == v) return frequencyText(view.status);
  const auto last = view.lastFrequency[v == Vfo::A ? 0 : 1];
  if (!last) return "";
  DecodedStatus s;
  s.frequency = *last;
  return frequencyText(s);
}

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

std::string stateMessage(const rig::RadioView& view, const std::string& callSign) {
  const DecodedStatus& s = view.status;
  json j = {{"type", "state"}, {"known", view.known}, {"call", cp437ToUtf8(callSign)}};
  if (!view.known && s.frequency == 0) return messageText(j);
  j["frequency"] = frequencyText(s);
  j["vfo"] = std::string(1, vfoLetter(s.vfo));
  j["vfoA"] = otherFrequency(view, Vfo::A);
  j["vfoB"] = otherFrequency(view, Vfo::B);
  j["split"] = s.split;
  j["offset"] = trimmed(offsetText(s));
  j["offsetUse"] = trimmed(offsetUseText(s));
  j["mode"] = trimmed(modeText(s));
  j["filter"] = filterText(s);
  j["step"] = stepText(s);
  j["channel"] = channelText(s);
  j["tag"] = cp437ToUtf8(trimmed(tagText(s, {})));
  j["clock"] = trimmed(clockText(s));
  j["date"] = trimmed(dateText(s, {}));
  return messageText(j);
}

namespace {

// "21.074" as the console's frequency dialog takes it (MHz, one point at most), rounded to the
// tens of hertz the radio's entry takes; nothing with the reason for anything else.
std::optional<long long> tuneHz(const std::string& mhz, std::string& why) {
  const bool digits = !mhz.empty() && mhz.find_first_not_of("0123456789.") == std::string::npos &&
                      std::count(mhz.begin(), mhz.end(), '.') <= 1 && mhz.size() <= 10;
  const double value = digits ? std::strtod(mhz.c_str(), nullptr) : -1;
  if (!digits || value < 0.1 || value > 29.999) {
    why = "frequencies are 0.1 to 29.999 MHz";
    return std::nullopt;
  }
  const auto hz = rig::frequencyArgument(std::to_string(value * 1e6));
  if (!hz || *hz < rig::kLowestHz || *hz > rig::kHighestHz) {
    why = "frequencies are 0.1 to 29.999 MHz";
    return std::nullopt;
  }
  return hz;
}

const RadioFilter* filterNamed(const std::string& text) {
  for (const RadioFilter& f : kRadioFilters)
    if (f.text == text) return &f;
  return nullptr;
}

}  // namespace

std::optional<rig::RadioSet> pageSet(const json& m, const rig::RadioView& view, std::string& why) {
  rig::RadioSet set;
  const std::string what = textField(m, "what");
  if (what == "frequency") {
    const auto hz = tuneHz(textField(m, "mhz"), why);
    if (!hz) return std::nullopt;
    set.command = rig::Command::SetFreq;
    set.hz = *hz;
  } else if (what == "step") {
    if (!view.known) {
      why = "the radio is not answering";
      return std::nullopt;
    }
    set.command = rig::Command::Step;
    set.up = flagField(m, "up");
    const long long next = frequencyHz(view.status) + (set.up ? 1 : -1) * view.status.stepHz;
    if (next < kLowestHz || next > kHighestShownHz) {
      why = "the radio's range ends there";
      return std::nullopt;
    }
    set.hz = next;
  } else if (what == "mode") {
    set.command = rig::Command::SetMode;
    set.mode = rig::modeArgument(textField(m, "mode"));
    if (!set.mode) {
      why = "the radio's modes are " + rig::allModeNames();
      return std::nullopt;
    }
  } else if (what == "filter") {
    set.command = rig::Command::SetMode;
    set.filter = filterNamed(textField(m, "filter"));
    set.mode = rig::modeArgument(rig::modeName(view));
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
    set.command = rig::Command::SetVfo;
    set.vfo = v[0];
  } else if (what == "split") {
    set.command = rig::Command::SetSplitVfo;
    set.split = flagField(m, "on");
  } else if (what == "equalize") {
    set.command = rig::Command::Equalize;
  } else if (what == "recall" || what == "store") {
    const std::string channel = textField(m, "channel");
    const bool digits = !channel.empty() && channel.size() <= 2 &&
                        channel.find_first_not_of("0123456789") == std::string::npos;
    set.channel = digits ? std::atoi(channel.c_str()) : -1;
    if (set.channel < 0 || set.channel > kLastChannel) {
      why = "memory channels are 00 to " + twoDigits(kLastChannel);
      return std::nullopt;
    }
    set.command = what == "recall" ? rig::Command::Recall : rig::Command::Store;
  } else if (what == "clock") {
    // The station puts its own clock's hour and minute in (the computer's, in UTC).
    set.command = rig::Command::SetTime;
    set.hour = static_cast<int>(numberField(m, "hour", -1));
    set.minute = static_cast<int>(numberField(m, "minute", -1));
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

bool replacesSet(const rig::RadioSet& newer, const rig::RadioSet& earlier) {
  using C = rig::Command;
  // What a set changes: sets of one kind change the same, and the newest decides it.
  const auto kind = [](const rig::RadioSet& s) -> int {
    switch (s.command) {
      case C::SetFreq:
      case C::Step: return 1;
      case C::SetMode: return s.filter ? 3 : 2;
      case C::SetVfo: return 4;
      case C::SetSplitVfo: return 5;
      case C::SetTime: return 6;
      default: return 0;
    }
  };
  return kind(newer) != 0 && kind(newer) == kind(earlier);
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

std::optional<rig::RadioSet> pageSetOfText(std::string_view text, const rig::RadioView& view,
                                           std::string& why) {
  const json m = pageJson(text);
  if (m.is_discarded() || !m.is_object()) {
    why = "no message of the station";
    return std::nullopt;
  }
  return pageSet(m, view, why);
}

}  // namespace paragon::web
