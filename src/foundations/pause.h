#pragma once
// The pause routine on the seconds-since-midnight clock.
#include "platform/interfaces.h"

namespace paragon {

// Returns when the clock has reached now + seconds, moving a target past 86399.9 into the
// next day: then it first waits for midnight to pass. It sleeps in the OS between readings
// of the clock instead of spinning.
void waitSeconds(Clock& clock, float seconds);

}  // namespace paragon
