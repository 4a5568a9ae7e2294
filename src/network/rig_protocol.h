#pragma once
// The rigctld network protocol as logging and digital-mode programs speak it: one command a
// line, short ("f") or long ("\get_freq") names, get answers one value a line, set answers
// "RPRT 0", errors "RPRT -n"; a leading "+", ";", "|" or "," asks for the extended answer
// (the command echoed, "Key: value" records, the RPRT line last).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memfile/radio_values.h"
#include "radio/status_dump.h"

namespace paragon::rig {

// The error numbers of RPRT lines.
inline constexpr int kOk = 0;
inline constexpr int kInvalid = -1;         // bad arguments
inline constexpr int kNotImplemented = -4;  // a command this server does not know
inline constexpr int kTimedOut = -5;        // the radio did not answer
inline constexpr int kIoError = -6;         // the line to the radio failed
inline constexpr int kRejected = -9;        // the radio did not take what was typed
inline constexpr int kNotAvailable = -11;   // the radio cannot do it
inline constexpr int kBusy = -14;           // the operator is in a dialog or a transfer

enum class Command {
  GetFreq,
  SetFreq,
  GetMode,
  SetMode,
  GetVfo,
  SetVfo,
  GetSplitVfo,
  SetSplitVfo,
  GetPtt,
  SetPtt,
  GetPowerstat,
  ChkVfo,
  DumpState,
  DumpCaps,
  GetInfo,
  GetVfoInfo,
  GetRigInfo,
  GetVfoList,
  GetLockMode,
  GetModes,
  SetVfoOpt,
  SetPowerstat,
  // The browser station's own (no command of the protocol): a step up or down, A=B, a memory
  // channel recalled or stored, the radio's time set.
  Step,
  Equalize,
  Recall,
  Store,
  SetTime,
  NotAvailable,  // a command of the protocol this radio cannot carry out (levels, RIT, ...)
  Quit,
  Unknown,
};

struct Request {
  Command command = Command::Unknown;
  std::string name;  // the long name ("set_freq"), echoed by the extended answer
  std::vector<std::string> args;
  char separator = 0;  // the extended answer's record separator; 0: the default protocol
  // The arguments as sent, which the extended answer echoes (a VFO named first included).
  std::vector<std::string> sent{};
};

// The radio's range: 0.1 to 29.999 MHz, which its frequency entry takes.
inline constexpr long long kLowestHz = paragon::kLowestHz;
inline constexpr long long kHighestHz = kHighestEntryHz;

// Hertz as clients write them ("14250000", "14250000.000000", "1.425e7"), rounded half up to
// the 10 Hz the radio's entry takes; nothing for what is no frequency.
std::optional<long long> frequencyArgument(const std::string& text);
// A mode as clients name it ("USB", "pktusb"); nullptr for none the radio has.
const RadioMode* modeArgument(std::string_view name);
// "USB LSB CW AM FM RTTY".
std::string allModeNames();

// The CRC-32 (IEEE 802.3) with which get_rig_info's block ends, as its newer clients check it.
std::uint32_t crc32(std::string_view text);

// A line as a client sent it; nothing for an empty line.
std::optional<Request> parseRequest(std::string_view line);
// The requests of a line: several one-letter reads written together ("fmv", as cqrlog polls)
// are one request each; any other line is one request.
std::vector<Request> parseRequests(std::string_view line);
// Whether two lines are each one set of the same kind (frequency, mode, VFO, split), so that
// the newer makes the earlier void while it waits.
bool sameKindOfSet(std::string_view earlier, std::string_view newer);

// A set with its arguments checked: what the radio is to be given.
struct RadioSet {
  Command command = Command::Unknown;
  long long hz = 0;                     // set_freq
  const RadioMode* mode = nullptr;      // set_mode
  const RadioFilter* filter = nullptr;  // set_mode: the filter to select, or none
  char vfo = 0;                         // set_vfo: 'A', 'B', or 0 for the one in use
  bool split = false;                   // set_split_vfo
  char txVfo = 0;                       // set_split_vfo: 'A', 'B', or 0 when not named
  bool up = false;                      // Step: up or down by the step shown; `hz` is where
  int channel = -1;                     // Recall, Store: 0 to 61
  int hour = -1, minute = -1;           // SetTime
};

// What the reads report: the last status decoded, while the radio answers.
struct RadioView {
  bool known = false;  // false before the first status and after a request that failed
  DecodedStatus status;
  // The frequency each VFO (A, B) showed the last time it was in use, as the panel shows both;
  // tens of hertz, none before it was seen.
  std::array<std::optional<long>, 2> lastFrequency{};
  // The last mode shown while not in TUNE: the one TUNE returns to.
  const RadioMode* modeBeforeTune = nullptr;
  // Takes a status decoded: the view, and the frequency of the VFO in use.
  void take(const DecodedStatus& s);
};

// The mode the reads report; TUNE reads as the mode it returns to (or CW before any).
std::string modeName(const RadioView& view);
// The filter's passband in hertz; 0 when the dump shows no filter's bit.
int passband(const DecodedStatus& s);

// What one connection asked of the protocol: VFO mode (\set_vfo_opt 1), in which it names a
// VFO before the other arguments; they are taken whether it asked or not.
struct ConnectionState {
  bool vfoMode = false;
};

struct Outcome {
  enum class Kind { Answer, CarryOut, Close };
  Kind kind = Kind::Answer;
  std::string text;  // the answer
  RadioSet set;      // what to carry out; its answer is setAnswer's
};

// Answers a read from `view`, refuses what cannot be done, or gives the set to carry out.
Outcome handleRequest(const Request& request, const RadioView& view,
                      ConnectionState* connection = nullptr);
// The answer to a set once carried out with `code` (kOk or an error number).
std::string setAnswer(const Request& request, int code);

}  // namespace paragon::rig
