#include "platform/bell_speaker.h"

namespace paragon {

void BellSpeaker::play(std::span<const Tone> tones) {
  double ticks = 0;
  for (const auto& t : tones) ticks += t.ticks;
  display_.bell();
  clock_.sleep(ticks / kTicksPerSecond);
}

}  // namespace paragon
