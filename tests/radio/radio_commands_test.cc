// The radio's commands as every front gives them: which sets make an earlier one void, and
// what the view reports of the VFO not in use.
#include "radio/radio_commands.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

RadioSet of(SetKind kind, const RadioFilter* filter = nullptr) {
  RadioSet s;
  s.kind = kind;
  s.filter = filter;
  return s;
}

TEST(RadioCommands, ANewerSetOfTheSameKindMakesTheEarlierVoid) {
  const RadioFilter* narrow = findFilter(".50");
  const struct {
    RadioSet newer, earlier;
    bool replaces;
  } cases[] = {
      {of(SetKind::Frequency), of(SetKind::Frequency), true},
      // A step leads where the radio is tuned, as a frequency does.
      {of(SetKind::Step), of(SetKind::Frequency), true},
      {of(SetKind::Frequency), of(SetKind::Step), true},
      {of(SetKind::Mode), of(SetKind::Mode), true},
      // A filter chosen is its own: a mode does not make it void, nor it a mode.
      {of(SetKind::Mode, narrow), of(SetKind::Mode), false},
      {of(SetKind::Mode, narrow), of(SetKind::Mode, narrow), true},
      {of(SetKind::Vfo), of(SetKind::Vfo), true},
      {of(SetKind::Split), of(SetKind::Split), true},
      {of(SetKind::Clock), of(SetKind::Clock), true},
      {of(SetKind::Mode), of(SetKind::Frequency), false},
      // Each recall, store and A=B is carried out.
      {of(SetKind::Recall), of(SetKind::Recall), false},
      {of(SetKind::Store), of(SetKind::Store), false},
      {of(SetKind::Equalize), of(SetKind::Equalize), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(replacesSet(c.newer, c.earlier), c.replaces)
        << static_cast<int>(c.newer.kind) << " after " << static_cast<int>(c.earlier.kind);
}

TEST(RadioCommands, TheViewKeepsWhatEachVfoLastShowed) {
  RadioView view;
  EXPECT_FALSE(lastSeenHz(view, Vfo::A));
  DecodedStatus s;
  s.frequency = 1425000;
  view.take(s);
  s.vfo = Vfo::B;
  s.frequency = 707400;
  s.mode = modeNamed("LSB");
  view.take(s);
  EXPECT_EQ(lastSeenHz(view, Vfo::A), 14'250'000);
  EXPECT_EQ(lastSeenHz(view, Vfo::B), 7'074'000);
  // TUNE reads as the mode it returns to.
  s.tuning = true;
  s.mode = nullptr;
  view.take(s);
  EXPECT_EQ(reportedMode(view), modeNamed("LSB"));
}

}  // namespace
}  // namespace paragon
