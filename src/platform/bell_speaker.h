#pragma once
#include "platform/interfaces.h"

namespace paragon {

// A terminal has no speaker: a tone group rings the terminal bell once and lasts as long as
// its tones, so a message shown while it plays stays as long as it did on the PC.
class BellSpeaker : public Speaker {
 public:
  BellSpeaker(Display& display, Clock& clock) : display_(display), clock_(clock) {}
  void play(std::span<const Tone> tones) override;
  void bell() override { display_.bell(); }

 private:
  Display& display_;
  Clock& clock_;
};

}  // namespace paragon
