#include "network/server_settings.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

// The poll period: none, the default, or 0.5 s to an hour; a shorter one would keep the line
// busy with nothing but status requests.
TEST(ServerSettings, ThePollPeriodIsZeroOrHalfASecondToAnHour) {
  struct Case {
    const char* text;
    double seconds;  // below 0: refused
  };
  for (const Case& c : {Case{"", kDefaultPollSeconds}, Case{"0", 0}, Case{"0.5", 0.5}, Case{"2", 2},
                        Case{"3600", 3600}, Case{"0.0001", -1}, Case{"0.4", -1}, Case{"3601", -1},
                        Case{"-1", -1}, Case{"fast", -1}}) {
    std::string why;
    const auto seconds = parsePollSeconds(c.text, why);
    if (c.seconds < 0) {
      EXPECT_FALSE(seconds) << c.text;
      EXPECT_NE(why.find(c.text), std::string::npos) << why;
    } else {
      ASSERT_TRUE(seconds) << c.text << ": " << why;
      EXPECT_EQ(*seconds, c.seconds) << c.text;
    }
  }
}

}  // namespace
}  // namespace paragon
