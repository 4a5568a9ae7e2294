// The radio's values as every program names them: the range its frequency entry takes, and
// the modes by their names.
#include "memfile/radio_values.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

TEST(RadioValues, TheEntrysRangeIsOneFact) {
  for (const char* in : {"0.1", "29.999", " 14.250", ".1"}) EXPECT_TRUE(frequencyInRange(in)) << in;
  for (const char* out : {"30", "0.05", "", "29.9991"}) EXPECT_FALSE(frequencyInRange(out)) << out;
}

TEST(RadioValues, ModesByTheirNames) {
  EXPECT_EQ(modeNamed("RTTY"), findMode("RTTY"));
  EXPECT_EQ(modeNamed("usb"), nullptr);
  EXPECT_EQ(allModeNames(), "USB LSB CW AM FM RTTY");
}

}  // namespace
}  // namespace paragon
