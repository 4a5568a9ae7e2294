/*
 * Answers reads from what the radio last showed, and tells which newer set makes an earlier one
 * void. `take` makes each decoded status the view and refreshes the slot of the VFO in use, while
 * the other slot keeps its old values. `vfoShown` then reads the status for the VFO in use and the
 * slot for the other.
 */
#include "radio/radio_commands.h"

namespace paragon {
namespace {

std::size_t vfoIndex(Vfo v) { return v == Vfo::A ? 0 : 1; }

// What a set changes: sets of one kind change the same, and the newest decides it; 0 for the
// sets that are each their own (a recall, a store, A=B).
int changes(const RadioSet& s) {
  switch (s.kind) {
    case SetKind::Frequency:
    case SetKind::Step: return 1;
    // A mode alone does not void an earlier mode with a filter, whose filter would be lost.
    case SetKind::Mode: return s.filter ? 3 : 2;
    case SetKind::Vfo: return 4;
    case SetKind::Split: return 5;
    case SetKind::Clock: return 6;
    case SetKind::Equalize:
    case SetKind::Recall:
    case SetKind::Store: return 0;
  }
  return 0;
}

}  // namespace

bool replacesSet(const RadioSet& newer, const RadioSet& earlier) {
  // Without the first test two stores, both 0, would replace each other.
  return changes(newer) != 0 && changes(newer) == changes(earlier);
}

std::string setFailureText(int code) {
  switch (code) {
    case kSetTimedOut: return "the radio is not answering";
    case kSetLineFailed: return "the line to the radio failed";
    case kSetNotShown: return "the radio did not take it (its status shows otherwise)";
    case kSetInvalid: return "the radio transmits on the other VFO in split: name that one";
    case kSetBusy: return "the operator is using the radio's panel: try again shortly";
    default: return "the set failed (RPRT " + std::to_string(code) + ")";
  }
}

void RadioView::take(const DecodedStatus& s) {
  status = s;
  if (s.mode && !s.tuning) modeBeforeTune = s.mode;
  lastFrequency[vfoIndex(s.vfo)] = s.frequency;
  // Reads `status` and `modeBeforeTune`, so both are set first; in TUNE it gives the mode before
  // it.
  lastMode[vfoIndex(s.vfo)] = reportedMode(*this);
  lastFilter[vfoIndex(s.vfo)] = s.filter;
}

VfoShown vfoShown(const RadioView& view, Vfo v) {
  const DecodedStatus& s = view.status;
  const std::size_t i = vfoIndex(v);
  if (v == s.vfo || !view.lastFrequency[i])
    return {v == s.vfo ? frequencyHz(s) : 0, reportedMode(view), passbandHz(s)};
  // `lastSeenHz` holds a value here: a VFO not yet seen has returned above.
  return {*lastSeenHz(view, v), view.lastMode[i],
          view.lastFilter[i] ? view.lastFilter[i]->passbandHz : 0};
}

std::optional<long long> lastSeenHz(const RadioView& view, Vfo v) {
  const auto last = view.lastFrequency[vfoIndex(v)];
  if (!last) return std::nullopt;
  // Tens of hertz to hertz: 1425001 gives 14250010.
  return static_cast<long long>(*last) * 10;
}

const RadioMode* reportedMode(const RadioView& view) {
  const DecodedStatus& s = view.status;
  if (!s.tuning) return s.mode;
  return view.modeBeforeTune ? view.modeBeforeTune : modeNamed("CW");
}

int passbandHz(const DecodedStatus& s) { return s.filter ? s.filter->passbandHz : 0; }

}  // namespace paragon
