/*
 * Turns a decoded status into a Memory, with panel text standing in where no table entry applies.
 */
#include "radio/radio_memory.h"

#include "radio/status_texts.h"

namespace paragon {

Memory memoryShown(const DecodedStatus& s, int selected) {
  Memory m;
  m.inUse = s.channel != kNoChannel;
  if (!m.inUse) return m;
  m.channel = s.channel == kUnreadableChannel ? selected : s.channel;
  // In tens of hertz, so 1425001 becomes 1425000.
  m.frequency = s.frequency / 10 * 10;
  m.mode = s.tuning ? nullptr : s.mode;
  if (!m.mode) m.otherMode = modeText(s);
  m.filter = s.filter;
  if (!m.filter) m.otherFilter = filterText(s);
  m.tag = s.tag;
  return m;
}

}  // namespace paragon
