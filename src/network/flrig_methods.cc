#include "network/flrig_methods.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

#ifndef PARAGON_VERSION
#define PARAGON_VERSION "unknown"
#endif

namespace paragon::flrig {
namespace {

using xmlrpc::Value;
using Params = std::vector<Value>;

Outcome answer(Value v) { return {Outcome::Kind::Answer, std::move(v), 0, {}, {}}; }
Outcome fault(int code, std::string text) {
  return {Outcome::Kind::Fault, {}, code, std::move(text), {}};
}
Outcome carryOut(const RadioSet& set, Value done) {
  return {Outcome::Kind::CarryOut, std::move(done), 0, {}, set};
}
Outcome notAnswering() { return fault(kApplicationError, "the radio is not answering"); }

// A value's text with the white space around it gone: an untyped value is a string, and
// clients write <value>B\n  </value>.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The one parameter a set takes, as text: a string, or a number written as the rigctld
// server takes it.
std::optional<std::string> oneParameter(const Params& p) {
  if (p.size() != 1) return std::nullopt;
  const Value& v = p[0];
  switch (v.kind) {
    case Value::Kind::String: return trimmed(v.text);
    case Value::Kind::Int:
    case Value::Kind::Boolean: return std::to_string(v.integer);
    case Value::Kind::Double: {
      char text[64];
      std::snprintf(text, sizeof text, "%.3f", v.real);
      return std::string(text);
    }
    case Value::Kind::Array: return std::nullopt;
  }
  return std::nullopt;
}

std::string hertz(long long hz) { return std::to_string(hz); }

char vfoLetterOf(Vfo v) { return v == Vfo::A ? 'A' : 'B'; }

// The VFO a method's last letter names ("rig.get_vfoB"): 'A', 'B', or 0 for the one in use.
struct Method {
  std::string_view name;
  std::function<Outcome(const Params&, const RadioView&, char vfo)> run;
  char vfo = 0;
  bool needsStatus = true;  // a radio that is not answering cannot answer it
};

// A read or set of a named VFO other than the one in use: the radio's status tells only the
// VFO in use (and the frequency the panel last showed for the other), and its keys reach only
// that one.
bool otherVfo(char vfo, const RadioView& view) {
  return vfo != 0 && vfo != vfoLetterOf(view.status.vfo);
}

// The VFO a method's letter names ('A' or 'B').
Vfo vfoNamed(char vfo) { return vfo == 'A' ? Vfo::A : Vfo::B; }

Outcome onlyTheVfoInUse(char vfo) {
  return fault(kApplicationError, std::string("VFO ") + vfo +
                                      " is not in use: the radio's status tells, and its keys "
                                      "reach, only the VFO in use");
}

Outcome getFrequency(const Params&, const RadioView& view, char vfo) {
  if (otherVfo(vfo, view)) {
    // As the panel last showed it; 0 before it was seen.
    return answer(Value::ofString(hertz(vfoShown(view, vfoNamed(vfo)).hz)));
  }
  return answer(Value::ofString(hertz(frequencyHz(view.status))));
}

Outcome setFrequency(const Params& p, const RadioView& view, char vfo) {
  if (view.known && otherVfo(vfo, view)) return onlyTheVfoInUse(vfo);
  const auto text = oneParameter(p);
  const auto hz = text ? rig::frequencyArgument(*text) : std::nullopt;
  if (!hz) return fault(kInvalidParams, "the frequency in hertz is missing or no number");
  if (*hz < rig::kLowestHz || *hz > rig::kHighestHz)
    return fault(kInvalidParams, "the radio tunes " + std::to_string(rig::kLowestHz) + " to " +
                                     std::to_string(rig::kHighestHz) + " Hz");
  RadioSet set;
  set.kind = SetKind::Frequency;
  set.hz = *hz;
  return carryOut(set, Value::ofDouble(static_cast<double>(*hz)));
}

Outcome getMode(const Params&, const RadioView& view, char vfo) {
  if (otherVfo(vfo, view))
    return answer(Value::ofString(rig::modeName(vfoShown(view, vfoNamed(vfo)).mode)));
  return answer(Value::ofString(rig::modeName(view)));
}

Outcome setMode(const Params& p, const RadioView& view, char vfo) {
  if (view.known && otherVfo(vfo, view)) return onlyTheVfoInUse(vfo);
  const auto text = oneParameter(p);
  const RadioMode* mode = text ? rig::modeArgument(*text) : nullptr;
  if (!mode) return fault(kInvalidParams, "the radio's modes are " + allModeNames());
  RadioSet set;
  set.kind = SetKind::Mode;
  set.mode = mode;
  return carryOut(set, Value::ofInt(0));
}

Outcome getModes(const Params&, const RadioView&, char) {
  std::vector<Value> names;
  names.reserve(kRadioModes.size());
  for (const RadioMode& m : kRadioModes) names.push_back(Value::ofString(std::string(m.csv)));
  return answer(Value::ofArray(std::move(names)));
}

// A bandwidth as flrig gives it: the passband, and an empty second value (the radio has one
// filter, not an upper and a lower edge).
Outcome getBandwidth(const Params&, const RadioView& view, char vfo) {
  const int passband =
      otherVfo(vfo, view) ? vfoShown(view, vfoNamed(vfo)).passbandHz : passbandHz(view.status);
  return answer(Value::ofArray({Value::ofString(std::to_string(passband)), Value::ofString("")}));
}

Outcome getBandwidths(const Params&, const RadioView&, char) {
  std::vector<Value> table{Value::ofString("Bandwidth")};
  for (const RadioFilter& f : kRadioFilters)
    table.push_back(Value::ofString(std::to_string(f.passbandHz)));
  return answer(Value::ofArray({Value::ofArray(std::move(table))}));
}

// A passband in hertz (250 to 6000), or the place of one in the table get_bws answers (0 to 4).
Outcome setBandwidth(const Params& p, const RadioView& view, char) {
  const auto text = oneParameter(p);
  const RadioFilter* filter = nullptr;
  if (text) {
    char* end = nullptr;
    const long n = std::strtol(text->c_str(), &end, 10);
    if (!text->empty() && (*end == '\0' || *end == '.')) {
      for (const RadioFilter& f : kRadioFilters)
        if (f.passbandHz == n) filter = &f;
      if (!filter && n >= 0 && n < static_cast<long>(kRadioFilters.size()))
        filter = &kRadioFilters[static_cast<std::size_t>(n)];
    }
  }
  if (!filter)
    return fault(kInvalidParams, "the radio's filters pass 250, 500, 1800, 2400 and 6000 Hz");
  // The filter is selected with the mode shown (TUNE's: the one it returns to).
  RadioSet set;
  set.kind = SetKind::Mode;
  set.mode = reportedMode(view);
  if (!set.mode) return fault(kApplicationError, "the radio shows no mode to give the filter");
  set.filter = filter;
  return carryOut(set, Value::ofInt(0));
}

Outcome getVfoInUse(const Params&, const RadioView& view, char) {
  return answer(Value::ofString(std::string(1, vfoLetterOf(view.status.vfo))));
}

Outcome setVfoInUse(const Params& p, const RadioView&, char) {
  const auto text = oneParameter(p);
  if (!text || (*text != "A" && *text != "B")) return fault(kInvalidParams, "the VFO is A or B");
  RadioSet set;
  set.kind = SetKind::Vfo;
  set.vfo = (*text)[0];
  return carryOut(set, Value::ofString(""));
}

Outcome getSplit(const Params&, const RadioView& view, char) {
  return answer(Value::ofInt(view.status.split ? 1 : 0));
}

Outcome setSplit(const Params& p, const RadioView&, char) {
  const auto text = oneParameter(p);
  if (!text || (*text != "0" && *text != "1")) return fault(kInvalidParams, "split is 0 or 1");
  RadioSet set;
  set.kind = SetKind::Split;
  set.split = *text == "1";
  return carryOut(set, Value::ofInt(0));
}

// One line a value: the radio, receiving (no command keys its transmitter), the frequency of
// each VFO the panel has seen, the mode and the passband.
Outcome getInfo(const Params&, const RadioView& view, char) {
  const DecodedStatus& s = view.status;
  std::string info = "R:PARAGON\nT:R\n";
  for (const Vfo v : {Vfo::A, Vfo::B}) {
    const long long hz = v == s.vfo ? frequencyHz(s) : lastSeenHz(view, v).value_or(0);
    info += std::string("F") + vfoLetterOf(v) + ":" + hertz(hz) + "\n";
  }
  info += "AB:" + std::string(1, vfoLetterOf(s.vfo)) + "\nM:" + rig::modeName(view) +
          "\nBW:" + std::to_string(passbandHz(s)) + "\nSPLIT:" + (s.split ? "1" : "0");
  return answer(Value::ofString(info));
}

Outcome constant(Value v) { return answer(std::move(v)); }

// A read of what the radio has no reading of: the value flrig answers for a rig without it.
std::function<Outcome(const Params&, const RadioView&, char)> noReading(const Value& none) {
  return [none](const Params&, const RadioView&, char) { return constant(none); };
}

const std::array<Method, 36>& methods() {
  static const std::array<Method, 36> table = {{
      {"main.get_version",
       [](const Params&, const RadioView&, char) {
         return constant(Value::ofString(PARAGON_VERSION));
       },
       0, false},
      {"rig.get_xcvr",
       [](const Params&, const RadioView&, char) { return constant(Value::ofString("PARAGON")); },
       0, false},
      {"rig.get_info", getInfo},
      {"rig.get_vfo", getFrequency},
      {"rig.get_vfoA", getFrequency, 'A'},
      {"rig.get_vfoB", getFrequency, 'B'},
      {"rig.set_vfo", setFrequency, 0, false},
      {"rig.set_vfoA", setFrequency, 'A', false},
      {"rig.set_vfoB", setFrequency, 'B', false},
      {"rig.set_frequency", setFrequency, 0, false},
      {"main.set_frequency", setFrequency, 0, false},
      {"rig.get_AB", getVfoInUse},
      {"rig.set_AB", setVfoInUse, 0, false},
      {"rig.get_mode", getMode},
      {"rig.get_modeA", getMode, 'A'},
      {"rig.get_modeB", getMode, 'B'},
      {"rig.set_mode", setMode, 0, false},
      {"rig.set_modeA", setMode, 'A', false},
      {"rig.set_modeB", setMode, 'B', false},
      {"rig.get_modes", getModes, 0, false},
      {"rig.get_bw", getBandwidth},
      {"rig.get_bwA", getBandwidth, 'A'},
      {"rig.get_bwB", getBandwidth, 'B'},
      {"rig.get_bws", getBandwidths, 0, false},
      {"rig.set_bw", setBandwidth},
      {"rig.get_split", getSplit},
      {"rig.set_split", setSplit, 0, false},
      {"rig.get_ptt",
       [](const Params&, const RadioView&, char) { return constant(Value::ofInt(0)); }, 0, false},
      {"rig.set_ptt",
       [](const Params&, const RadioView&, char) {
         return fault(kApplicationError, "the radio has no command that keys its transmitter");
       },
       0, false},
      // What the radio has no reading of is answered as flrig answers for a rig without it (0),
      // not a fault: its clients poll these with the frequency, and a fault ends their poll.
      {"rig.get_power", noReading(Value::ofInt(0)), 0, false},
      {"rig.get_maxpwr", noReading(Value::ofInt(0)), 0, false},
      {"rig.get_notch", noReading(Value::ofInt(0)), 0, false},
      {"rig.get_smeter", noReading(Value::ofString("0")), 0, false},
      {"rig.get_pwrmeter", noReading(Value::ofString("0")), 0, false},
      {"rig.get_swrmeter", noReading(Value::ofString("0")), 0, false},
      {"system.listMethods",
       [](const Params&, const RadioView&, char) {
         std::vector<Value> names;
         for (const std::string& n : methodNames()) names.push_back(Value::ofString(n));
         return constant(Value::ofArray(std::move(names)));
       },
       0, false},
  }};
  return table;
}

}  // namespace

std::vector<std::string> methodNames() {
  std::vector<std::string> names;
  for (const Method& m : methods()) names.emplace_back(m.name);
  return names;
}

Outcome handleCall(const xmlrpc::Call& call, const RadioView& view) {
  for (const Method& m : methods()) {
    if (m.name != call.method) continue;
    if (m.needsStatus && !view.known) return notAnswering();
    return m.run(call.params, view, m.vfo);
  }
  return fault(kUnknownMethod, "no method " + call.method + " (system.listMethods names them)");
}

std::string setFaultText(int code) { return setFailureText(code); }

}  // namespace paragon::flrig
