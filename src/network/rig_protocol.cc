#include "network/rig_protocol.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "radio/status_texts.h"

#ifndef PARAGON_VERSION
#define PARAGON_VERSION "unknown"
#endif

namespace paragon::rig {
namespace {

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Hertz as clients write them ("14250000", "14250000.000000", "1.425e7"), rounded half up to
// the 10 Hz the radio's entry takes, as a radio with a 10 Hz step tunes.
std::optional<long long> frequencyArgument(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v) || v < 0 || v > 1e12) return std::nullopt;
  return static_cast<long long>(std::floor(v / 10 + 0.5)) * 10;
}

const RadioMode* modeArgument(std::string_view name) {
  // The packet modes are the sidebands with a data program behind them.
  if (sameWord(name, "PKTUSB")) name = "USB";
  if (sameWord(name, "PKTLSB")) name = "LSB";
  for (const RadioMode& m : kRadioModes)
    if (sameWord(name, m.csv)) return &m;
  return nullptr;
}

// TUNE, the carrier an antenna tuner takes, is no mode of the protocol: it reads as the mode the
// radio showed before it, to which it returns (the one a logging program should log), and as CW
// (a carrier) with the filter's width when no mode was seen before it; "None" only before any.
std::string modeName(const RadioMode* mode) { return mode ? std::string(mode->csv) : "None"; }

std::string modeName(const RadioView& view) { return modeName(reportedMode(view)); }

namespace {

constexpr std::string_view kServerVersion = PARAGON_VERSION;

struct CommandName {
  char letter;  // the short form, a letter or (as the manual gives some) a byte; 0: none
  std::string_view name;
  Command command;
};

constexpr std::array<CommandName, 48> kCommands = {{
    {'f', "get_freq", Command::GetFreq},
    {'F', "set_freq", Command::SetFreq},
    {'m', "get_mode", Command::GetMode},
    {'M', "set_mode", Command::SetMode},
    {'v', "get_vfo", Command::GetVfo},
    {'V', "set_vfo", Command::SetVfo},
    {'s', "get_split_vfo", Command::GetSplitVfo},
    {'S', "set_split_vfo", Command::SetSplitVfo},
    {'t', "get_ptt", Command::GetPtt},
    {'T', "set_ptt", Command::SetPtt},
    {'\x88', "get_powerstat", Command::GetPowerstat},
    {0, "dump_caps", Command::DumpCaps},
    {'\xf0', "chk_vfo", Command::ChkVfo},
    {'\x8f', "dump_state", Command::DumpState},
    {'_', "get_info", Command::GetInfo},
    {'\xf3', "get_vfo_info", Command::GetVfoInfo},
    {0, "get_vfo_list", Command::GetVfoList},
    {'\xf5', "get_rig_info", Command::GetRigInfo},
    {0, "get_lock_mode", Command::GetLockMode},
    {0, "get_modes", Command::GetModes},
    {0, "set_vfo_opt", Command::SetVfoOpt},
    // What the protocol knows and this radio cannot do: levels, functions, parameters, RIT and
    // XIT, tuning steps, VFO operations, the other VFO's split settings, memory channels over
    // the network, the clock.
    {'l', "get_level", Command::NotAvailable},
    {'L', "set_level", Command::NotAvailable},
    {'u', "get_func", Command::NotAvailable},
    {'U', "set_func", Command::NotAvailable},
    {'p', "get_parm", Command::NotAvailable},
    {'P', "set_parm", Command::NotAvailable},
    {'j', "get_rit", Command::NotAvailable},
    {'J', "set_rit", Command::NotAvailable},
    {'z', "get_xit", Command::NotAvailable},
    {'Z', "set_xit", Command::NotAvailable},
    {'n', "get_ts", Command::NotAvailable},
    {'N', "set_ts", Command::NotAvailable},
    {'G', "vfo_op", Command::NotAvailable},
    {'i', "get_split_freq", Command::NotAvailable},
    {'I', "set_split_freq", Command::NotAvailable},
    {'x', "get_split_mode", Command::NotAvailable},
    {'X', "set_split_mode", Command::NotAvailable},
    {'e', "get_mem", Command::NotAvailable},
    {'E', "set_mem", Command::NotAvailable},
    {'h', "get_channel", Command::NotAvailable},
    {'H', "set_channel", Command::NotAvailable},
    {0, "get_clock", Command::NotAvailable},
    {0, "set_clock", Command::NotAvailable},
    {'\x87', "set_powerstat", Command::SetPowerstat},
    {'q', "quit", Command::Quit},
    {'Q', "quit", Command::Quit},
    {0, "exit", Command::Quit},
}};

// The protocol's mode bits: AM 1, CW 2, USB 4, LSB 8, RTTY 0x10, FM 0x20.
constexpr std::string_view kAllModes = "0x3f";

using Records = std::vector<std::pair<std::string_view, std::string>>;

std::string answer(const Request& r, const Records& records, int code) {
  std::string out;
  if (r.separator == 0) {
    if (code != kOk || records.empty()) return "RPRT " + std::to_string(code) + "\n";
    for (const auto& [key, value] : records) out += value + "\n";
    return out;
  }
  out = r.name + ":";
  for (const std::string& a : r.sent) out += " " + a;
  out += r.separator;
  if (code == kOk)
    for (const auto& [key, value] : records)
      out += (key.empty() ? value : std::string(key) + ": " + value) + r.separator;
  return out + "RPRT " + std::to_string(code) + "\n";
}

std::string failure(const Request& r, int code) { return answer(r, {}, code); }

// "VFOA", "VFOB" or "currVFO": 'A', 'B' or 0; nothing for any other word.
std::optional<char> vfoWord(std::string_view w) {
  if (sameWord(w, "VFOA")) return 'A';
  if (sameWord(w, "VFOB")) return 'B';
  if (sameWord(w, "currVFO")) return '\0';
  return std::nullopt;
}

// The VFO a client in VFO mode names before a command's arguments: 'A', 'B', 0 for the one in
// use (currVFO, or Main: this radio has one receiver), 'S' for the other (Sub).
std::optional<char> vfoToken(std::string_view w) {
  if (const auto v = vfoWord(w)) return v;
  if (sameWord(w, "VFO") || sameWord(w, "Main")) return '\0';
  if (sameWord(w, "Sub")) return 'S';
  return std::nullopt;
}

// The commands before whose arguments a VFO may stand.
bool takesVfo(Command c) {
  switch (c) {
    case Command::GetFreq:
    case Command::SetFreq:
    case Command::GetMode:
    case Command::SetMode:
    case Command::GetSplitVfo:
    case Command::SetSplitVfo:
    case Command::GetPtt:
    case Command::SetPtt:
    case Command::GetVfoInfo: return true;
    default: return false;
  }
}

std::string vfoText(Vfo vfo) { return vfo == Vfo::A ? "VFOA" : "VFOB"; }

std::optional<long long> wholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return v;
}

// The filter nearest a passband; the mode's usual one for 0, none for -1 ("no change").
std::optional<const RadioFilter*> passbandArgument(const RadioMode& mode, const std::string& text) {
  const auto width = wholeNumber(text);
  if (!width || *width < -1) return std::nullopt;
  if (*width == -1) return nullptr;
  if (*width == 0) return findFilter(mode.usualFilter);
  const RadioFilter* nearest = &kRadioFilters[0];
  for (const RadioFilter& f : kRadioFilters)
    if (std::llabs(f.passbandHz - *width) < std::llabs(nearest->passbandHz - *width)) nearest = &f;
  return nearest;
}

Outcome answered(std::string text) { return {Outcome::Kind::Answer, std::move(text), {}}; }

Outcome carryOut(RadioSet set) { return {Outcome::Kind::CarryOut, {}, set}; }

std::string dumpState() {
  const std::string range = std::to_string(kLowestHz) + " " + std::to_string(kHighestHz) + " " +
                            std::string(kAllModes) + " -1 -1 0x3 0x0\n";
  std::string d = "1\n2\n0\n";                 // protocol version, model, region
  d += range + "0 0 0 0 0 0 0\n";              // receive ranges
  d += range + "0 0 0 0 0 0 0\n";              // transmit ranges
  d += std::string(kAllModes) + " 10\n0 0\n";  // tuning steps
  // The filters: each mode's usual one first, then every filter for every mode.
  d += "0xc 2400\n0x2 500\n0x21 6000\n0x10 2400\n";
  for (const RadioFilter& f : kRadioFilters)
    d += std::string(kAllModes) + " " + std::to_string(f.passbandHz) + "\n";
  d += "0 0\n";
  d += "0\n0\n0\n0\n0\n0\n";              // RIT, XIT, IF shift, announces, preamps, attenuators
  d += "0x0\n0x0\n0x0\n0x0\n0x0\n0x0\n";  // functions, levels and parameters
  d += "vfo_ops=0x0\nptt_type=0x0\ntargetable_vfo=0x0\nhas_set_vfo=1\nhas_get_vfo=1\n";
  d += "has_set_freq=1\nhas_get_freq=1\ndone";
  return d;
}

// What the radio can do, as a capabilities dump lists it: "Can set Frequency:\tY" and the like,
// ending with the warnings line on which its readers stop.
std::string dumpCaps() {
  std::string d = "Caps dump for model: 2\nModel name:\tPARAGON\nMfg name:\tPARAGON\n";
  d += "Backend version:\t" + std::string(kServerVersion) + "\nBackend status:\tStable\n";
  d += "Rig type:\tTransceiver\nPTT type:\tNone\nDCD type:\tNone\nPort type:\tNetwork link\n";
  d += "Has targetable VFO:\tN\nHas async data support:\tN\n";
  d += "Mode list:\t" + allModeNames() + "\nVFO list:\tVFOA VFOB\n";
  d += "Bandwidths:\t6000 2400 1800 500 250 Hz\n";
  d += "Get functions:\t\nSet functions:\t\nGet level:\t\nSet level:\t\nVFO Ops:\t\n";
  const struct {
    const char* what;
    bool can;
  } abilities[] = {{"set Frequency", true},   {"get Frequency", true},   {"set Mode", true},
                   {"get Mode", true},        {"set VFO", true},         {"get VFO", true},
                   {"set PTT", false},        {"get PTT", true},         {"set Split VFO", true},
                   {"get Split VFO", true},   {"set Split Freq", false}, {"get Split Freq", false},
                   {"set Power Stat", false}, {"get Power Stat", true},  {"get Rig Info", true},
                   {"get VFO Info", true},    {"set Mem", false},        {"get Mem", false}};
  for (const auto& a : abilities)
    d += std::string("Can ") + a.what + ":\t" + (a.can ? "Y" : "N") + "\n";
  return d + "Overall backend warnings: 0";
}

// The lines of a multi-line value, each its own record.
Records lines(const std::string& text) {
  Records r;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = std::min(text.find('\n', start), text.size());
    r.emplace_back("", text.substr(start, end - start));
    start = end + 1;
  }
  return r;
}

// The key=value block: VFO A's line and VFO B's, the one in use receiving (and transmitting
// unless split is on), the other as the panel last showed it (vfoShown); then the split and
// satellite line.
std::string rigInfo(const RadioView& view) {
  const DecodedStatus& s = view.status;
  std::string info;
  for (const Vfo v : {Vfo::A, Vfo::B}) {
    const bool inUse = v == s.vfo;
    const VfoShown shown = vfoShown(view, v);
    info += "VFO=" + vfoText(v) + " Freq=" + std::to_string(shown.hz) +
            " Mode=" + modeName(shown.mode) + " Width=" + std::to_string(shown.passbandHz) +
            " RX=" + (inUse ? "1" : "0") + " TX=" + (inUse != s.split ? "1" : "0") + "\n";
  }
  return info + "Split=" + (s.split ? "1" : "0") + " SatMode=0";
}

// The block with its newer lines: the radio, the program, its version and model, then the
// CRC of everything before it, on which a client that reads to it ends.
std::string rigInfoWhole(const RadioView& view) {
  std::string text = rigInfo(view) +
                     "\nRig=PARAGON\nApp=paragon-rigd\nVersion=" + std::string(kServerVersion) +
                     "\nModel=2\n";
  char crc[16];
  std::snprintf(crc, sizeof crc, "CRC=0x%08x", static_cast<unsigned>(crc32(text)));
  return text + crc;
}

// The VFO a read names: the one in use for none, currVFO or Main; else VFO A, VFO B, or the one
// not in use for Sub.
Vfo namedVfo(std::optional<char> named, const DecodedStatus& s) {
  if (!named || *named == '\0') return s.vfo;
  if (*named == 'S') return otherVfo(s.vfo);
  return *named == 'A' ? Vfo::A : Vfo::B;
}

Outcome read(const Request& r, const RadioView& view, const ConnectionState& connection,
             std::optional<char> named) {
  const DecodedStatus& s = view.status;
  // A read of the VFO not in use: as the panel last showed it (frequency 0, and the mode of the
  // VFO in use, before it was seen), as every front answers it.
  if (view.known && namedVfo(named, s) != s.vfo) {
    const VfoShown other = vfoShown(view, namedVfo(named, s));
    const std::string mode = modeName(other.mode);
    switch (r.command) {
      case Command::GetFreq:
        return answered(answer(r, {{"Frequency", std::to_string(other.hz)}}, kOk));
      case Command::GetMode:
        return answered(
            answer(r, {{"Mode", mode}, {"Passband", std::to_string(other.passbandHz)}}, kOk));
      case Command::GetVfoInfo:
        return answered(answer(r,
                               {{"Freq", std::to_string(other.hz)},
                                {"Mode", mode},
                                {"Width", std::to_string(other.passbandHz)},
                                {"Split", s.split ? "1" : "0"},
                                {"SatMode", "0"}},
                               kOk));
      default: break;
    }
  }
  const auto needsStatus = [&](const Records& records) {
    return answered(view.known ? answer(r, records, kOk) : failure(r, kTimedOut));
  };
  switch (r.command) {
    case Command::GetFreq: return needsStatus({{"Frequency", std::to_string(frequencyHz(s))}});
    case Command::GetMode:
      return needsStatus({{"Mode", modeName(view)}, {"Passband", std::to_string(passbandHz(s))}});
    case Command::GetVfo: return needsStatus({{"VFO", vfoText(s.vfo)}});
    case Command::GetSplitVfo:
      return needsStatus(
          {{"Split", s.split ? "1" : "0"}, {"TX VFO", vfoText(s.split ? otherVfo(s.vfo) : s.vfo)}});
    case Command::GetPtt: return answered(answer(r, {{"PTT", "0"}}, kOk));
    // On while it answers; while it is silent nothing is known of it.
    case Command::GetPowerstat: return needsStatus({{"Power Status", "1"}});
    case Command::ChkVfo:
      return answered(answer(r, {{"ChkVFO", connection.vfoMode ? "1" : "0"}}, kOk));
    case Command::GetVfoInfo:
      return needsStatus({{"Freq", std::to_string(frequencyHz(s))},
                          {"Mode", modeName(view)},
                          {"Width", std::to_string(passbandHz(s))},
                          {"Split", s.split ? "1" : "0"},
                          {"SatMode", "0"}});
    case Command::GetRigInfo: return needsStatus(lines(rigInfoWhole(view)));
    case Command::GetVfoList: return answered(answer(r, {{"VFOs", "VFOA VFOB"}}, kOk));
    // Its value, then "RPRT 0" in the plain form too: the NET client waits for the status line
    // after it.
    case Command::GetLockMode:
      return answered(answer(r, {{"Locked", "0"}}, kOk) + (r.separator == 0 ? "RPRT 0\n" : ""));
    case Command::GetModes: return answered(answer(r, {{"Modes", allModeNames()}}, kOk));
    case Command::DumpState: return answered(answer(r, lines(dumpState()), kOk));
    case Command::DumpCaps: return answered(answer(r, lines(dumpCaps()), kOk));
    case Command::GetInfo: return answered(answer(r, {{"Info", "PARAGON HF transceiver"}}, kOk));
    default: return answered(failure(r, kNotImplemented));
  }
}

// The set a request asks for, or the answer that refuses it.
Outcome set(const Request& r) {
  const auto& a = r.args;
  const auto invalid = [&] { return answered(failure(r, kInvalid)); };
  RadioSet s;
  switch (r.command) {
    case Command::SetFreq: {
      s.kind = SetKind::Frequency;
      if (a.size() != 1) return invalid();
      const auto hz = frequencyArgument(a[0]);
      // The radio's entry takes tens of hertz, from 0.1 to 29.999 MHz.
      if (!hz || *hz < kLowestHz || *hz > kHighestHz) return invalid();
      s.hz = *hz;
      return carryOut(s);
    }
    case Command::SetMode: {
      s.kind = SetKind::Mode;
      if (a.empty() || a.size() > 2) return invalid();
      s.mode = modeArgument(a[0]);
      if (!s.mode) return invalid();
      if (a.size() == 2) {
        const auto filter = passbandArgument(*s.mode, a[1]);
        if (!filter) return invalid();
        s.filter = *filter;
      }
      return carryOut(s);
    }
    case Command::SetVfo: {
      s.kind = SetKind::Vfo;
      const auto vfo = a.size() == 1 ? vfoWord(a[0]) : std::nullopt;
      if (!vfo) return invalid();
      s.vfo = *vfo;
      return carryOut(s);
    }
    case Command::SetSplitVfo: {
      s.kind = SetKind::Split;
      if (a.empty() || a.size() > 2 || (a[0] != "0" && a[0] != "1")) return invalid();
      s.split = a[0] == "1";
      if (a.size() == 2) {
        const auto vfo = vfoWord(a[1]);
        if (!vfo) return invalid();
        s.txVfo = *vfo;
      }
      return carryOut(s);
    }
    default:
      // The radio has no command that keys the transmitter.
      return answered(failure(r, kNotAvailable));
  }
}

bool isSet(Command c) {
  return c == Command::SetFreq || c == Command::SetMode || c == Command::SetVfo ||
         c == Command::SetSplitVfo || c == Command::SetPtt;
}

}  // namespace

std::uint32_t crc32(std::string_view text) {
  constexpr std::uint32_t kPolynomial = 0xEDB88320U;
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const char c : text) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1U) ? kPolynomial : 0U);
  }
  return ~crc;
}

bool sameKindOfSet(std::string_view earlier, std::string_view newer) {
  const auto a = parseRequests(earlier), b = parseRequests(newer);
  return a.size() == 1 && b.size() == 1 && isSet(a[0].command) && a[0].command == b[0].command;
}

std::optional<Request> parseRequest(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.empty()) return std::nullopt;
  Request r;
  if (std::string_view("+;|,").find(line.front()) != std::string_view::npos) {
    r.separator = line.front() == '+' ? '\n' : line.front();
    line.remove_prefix(1);
  }
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  if (words.empty()) return r;  // a separator alone: unknown
  std::string first = words.front();
  words.erase(words.begin());
  const bool isLong = first.front() == '\\';
  const std::string_view name = isLong ? std::string_view(first).substr(1) : "";
  for (const CommandName& c : kCommands) {
    if (isLong ? name == c.name : (first.size() == 1 && c.letter != 0 && first[0] == c.letter)) {
      r.command = c.command;
      r.name = std::string(c.name);
      break;
    }
  }
  if (r.command == Command::Unknown) r.name = isLong ? std::string(name) : first;
  r.args = std::move(words);
  r.sent = r.args;
  return r;
}

namespace {

// "?" as the argument of a set asks for what it takes: the modes, the VFOs, and none of the
// levels, functions or operations this radio cannot set.
std::optional<std::string> listAsked(const Request& r) {
  if (r.args.size() != 1 || r.args[0] != "?") return std::nullopt;
  switch (r.command) {
    case Command::SetMode: return answer(r, {{"", allModeNames()}}, kOk);
    case Command::SetVfo: return answer(r, {{"", "VFOA VFOB"}}, kOk);
    case Command::NotAvailable: return answer(r, {{"", ""}}, kOk);
    default: return std::nullopt;
  }
}

// Main is the VFO in use (this radio has one receiver), Sub the other: as VFOA or VFOB.
void mainAndSub(Request& r, const RadioView& view) {
  const std::size_t at = r.command == Command::SetVfo        ? 0
                         : r.command == Command::SetSplitVfo ? 1
                                                             : 9;
  if (at >= r.args.size() || !view.known) return;
  const Vfo inUse = view.status.vfo;
  // (split's transmitting VFO is the other one; Main there names nothing)
  if (sameWord(r.args[at], "Main") && r.command == Command::SetVfo) r.args[at] = vfoText(inUse);
  if (sameWord(r.args[at], "Sub")) r.args[at] = vfoText(otherVfo(inUse));
}

}  // namespace

Outcome handleRequest(const Request& request, const RadioView& view, ConnectionState* connection) {
  if (request.command == Command::Quit) return {Outcome::Kind::Close, {}, {}};
  if (request.command == Command::Unknown)
    return answered("RPRT " + std::to_string(kNotImplemented) + "\n");
  if (const auto list = listAsked(request)) return answered(*list);
  if (request.command == Command::NotAvailable) return answered(failure(request, kNotAvailable));
  // On while it answers: switching it on is done; it has no command that switches it off.
  if (request.command == Command::SetPowerstat) {
    if (request.args.size() != 1 || (request.args[0] != "0" && request.args[0] != "1"))
      return answered(failure(request, kInvalid));
    if (request.args[0] == "0") return answered(failure(request, kNotAvailable));
    return answered(setAnswer(request, view.known ? kOk : kTimedOut));
  }
  Request r = request;
  mainAndSub(r, view);
  std::optional<char> named;  // the VFO a client in VFO mode put first
  if (takesVfo(r.command) && !r.args.empty())
    if ((named = vfoToken(r.args.front()))) r.args.erase(r.args.begin());
  if (r.command == Command::SetVfoOpt) {
    if (r.args.size() != 1 || (r.args[0] != "0" && r.args[0] != "1"))
      return answered(failure(r, kInvalid));
    if (connection) connection->vfoMode = r.args[0] == "1";
    return answered(setAnswer(r, kOk));
  }
  if (isSet(r.command)) {
    // The radio is not targetable: a set for the VFO not in use is not carried out.
    if (named && *named != '\0' && view.known) {
      const char inUse = vfoLetter(view.status.vfo);
      if (*named == 'S' || *named != inUse) return answered(failure(r, kRejected));
    }
    return set(r);
  }
  if (!r.args.empty()) return answered(failure(r, kInvalid));
  return read(r, view, connection ? *connection : ConnectionState{}, named);
}

std::vector<Request> parseRequests(std::string_view line) {
  auto whole = parseRequest(line);
  if (!whole) return {};
  // "fmv": each letter a read that takes no argument, answered one after the other.
  if (whole->command == Command::Unknown && whole->separator == 0 && whole->args.empty() &&
      whole->name.size() > 1 && whole->name.front() != '\\') {
    std::vector<Request> reads;
    for (char letter : whole->name) {
      auto one = parseRequest(std::string_view(&letter, 1));
      if (!one) return {*whole};
      switch (one->command) {
        case Command::GetFreq:
        case Command::GetMode:
        case Command::GetVfo:
        case Command::GetSplitVfo:
        case Command::GetPtt:
        case Command::GetInfo: reads.push_back(*one); break;
        default: return {*whole};
      }
    }
    return reads;
  }
  return {*whole};
}

std::string setAnswer(const Request& request, int code) { return answer(request, {}, code); }

}  // namespace paragon::rig
