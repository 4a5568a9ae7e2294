#pragma once
// What a client can ask of the radio, whatever it speaks (rigctld, XML-RPC, the browser
// station): the view it reads (what the last dumps showed, typed) and the sets it asks for (a
// kind with typed arguments). Each front translates its own syntax into these and renders its
// answers from them; what a set does to the radio is radio_sets.h.
#include <array>
#include <optional>
#include <string>

#include "memfile/radio_values.h"
#include "radio/status_dump.h"

namespace paragon {

enum class SetKind {
  Frequency,  // `hz`
  Step,       // up or down by the step shown; `hz` is where it leads
  Mode,       // `mode`, and `filter` when one is named
  Vfo,        // `vfo`
  Split,      // `split`, and `txVfo` when one is named
  Equalize,   // A=B
  Recall,     // `channel`
  Store,      // `channel`
  Clock,      // `hour` and `minute`
};

// A set with its arguments checked: what the radio is to be given.
struct RadioSet {
  SetKind kind = SetKind::Frequency;
  long long hz = 0;
  bool up = false;
  const RadioMode* mode = nullptr;
  const RadioFilter* filter = nullptr;  // none: the mode's filter stays as it is
  char vfo = 0;                         // 'A', 'B', or 0 for the one in use
  bool split = false;
  char txVfo = 0;    // 'A', 'B', or 0 when not named
  int channel = -1;  // 0 to kLastChannel
  int hour = -1, minute = -1;
  // A clock whose minute starts as its last key lands: typed in the last seconds before that
  // minute (hour and minute name it), the last key is held for the minute's start.
  bool atMinuteStart = false;
};

// The most seconds before a minute's start that a clock set for it may come: the program's
// thread holds its last key that long.
inline constexpr double kMostClockLeadSeconds = 10.0;

// Whether a newer set makes an earlier one void that has not begun: both set where the radio
// is tuned (a frequency, a step to where the step shown leads), or both its mode, its filter,
// its VFO, its split or its clock; the last turn is what counts. A recall, a store or A=B is
// never made void.
bool replacesSet(const RadioSet& newer, const RadioSet& earlier);

// How a set ended. The numbers are the rigctld protocol's RPRT numbers, which its answers
// carry as they are.
inline constexpr int kSetDone = 0;
inline constexpr int kSetInvalid = -1;        // a split's transmit VFO is the one in use
inline constexpr int kSetTimedOut = -5;       // the radio did not answer
inline constexpr int kSetLineFailed = -6;     // the line to the radio failed
inline constexpr int kSetNotShown = -9;       // the radio's status shows otherwise
inline constexpr int kSetNotAvailable = -11;  // the radio cannot do it
inline constexpr int kSetBusy = -14;          // the operator is in a dialog or a transfer
// A page's set gave its place to a newer one before it was begun, or was not taken because as
// many of its owner's wait already.
inline constexpr int kSetReplaced = 1000, kSetTooMany = 1001;
// Why a set was not done, in words every front may give.
std::string setFailureText(int code);

// What the reads report: the last status decoded, while the radio answers.
struct RadioView {
  bool known = false;  // false before the first status and after a request that failed
  DecodedStatus status;
  // The frequency each VFO (A, B) showed the last time it was in use, as the panel shows both;
  // tens of hertz, none before it was seen.
  std::array<std::optional<long>, 2> lastFrequency{};
  // The mode (as the reads report it) and the filter each VFO showed the last time it was in use.
  std::array<const RadioMode*, 2> lastMode{};
  std::array<const RadioFilter*, 2> lastFilter{};
  // The last mode shown while not in TUNE: the one TUNE returns to.
  const RadioMode* modeBeforeTune = nullptr;
  // Takes a status decoded: the view, and the frequency of the VFO in use.
  void take(const DecodedStatus& s);
};

// The frequency VFO `v` showed the last time it was in use, in hertz; none before it was seen.
std::optional<long long> lastSeenHz(const RadioView& view, Vfo v);
// The mode the reads report: TUNE reads as the mode it returns to (or CW, a carrier, before
// any); none before the radio showed one.
const RadioMode* reportedMode(const RadioView& view);
// What VFO `v` showed: the VFO in use as the last dump shows it; the other as the panel last
// showed it (its frequency, mode and passband), and before it was seen, frequency 0 with the
// mode and passband of the VFO in use. Every front answers a read of a named VFO from it.
struct VfoShown {
  long long hz = 0;
  const RadioMode* mode = nullptr;
  int passbandHz = 0;
};
VfoShown vfoShown(const RadioView& view, Vfo v);
// The filter's passband in hertz; 0 when the dump shows no filter's bit.
int passbandHz(const DecodedStatus& s);

}  // namespace paragon
