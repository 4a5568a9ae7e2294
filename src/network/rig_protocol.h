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
#include "radio/radio_commands.h"
#include "radio/status_dump.h"

namespace paragon::rig {

// The error numbers of RPRT lines; a set's ending is answered with its own number.
inline constexpr int kOk = kSetDone;
inline constexpr int kInvalid = kSetInvalid;  // bad arguments
inline constexpr int kNotImplemented = -4;    // a command this server does not know
inline constexpr int kTimedOut = kSetTimedOut;
inline constexpr int kIoError = kSetLineFailed;
inline constexpr int kRejected = kSetNotShown;  // the radio did not take what was typed
inline constexpr int kNotAvailable = kSetNotAvailable;
inline constexpr int kBusy = kSetBusy;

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

// The CRC-32 (IEEE 802.3) with which get_rig_info's block ends, as its newer clients check it.
std::uint32_t crc32(std::string_view text);

// A line as a client sent it; nothing for an empty line.
std::optional<Request> parseRequest(std::string_view line);
// The requests of a line: several one-letter reads written together ("fmv", as cqrlog polls)
// are one request each; any other line is one request.
std::vector<Request> parseRequests(std::string_view line);
// Whether two lines are each one set of the same command (frequency, mode, VFO, split), so
// that the newer makes the earlier void while it waits.
bool sameKindOfSet(std::string_view earlier, std::string_view newer);

// A mode by the name the protocol gives it: "None" for none.
std::string modeName(const RadioMode* mode);
// The mode the reads report, by its name: "None" before the radio showed one.
std::string modeName(const RadioView& view);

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
