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

// A settings file keeps a comment after a value as part of it: the refusal says so.
TEST(ServerSettings, ACommentAfterAValueIsNamedInTheRefusal) {
  std::string why;
  EXPECT_FALSE(parsePollSeconds("2                # seconds", why));
  EXPECT_NE(why.find("a \"#\" is no comment after a value"), std::string::npos) << why;
  why.clear();
  EXPECT_FALSE(parseListenAddress("127.0.0.1:4532 # where", why));
  EXPECT_NE(why.find("put the comment on a line of its own"), std::string::npos) << why;
  why.clear();
  EXPECT_FALSE(parsePollSeconds("fast", why));
  EXPECT_EQ(why.find('#'), std::string::npos) << why;
}

}  // namespace
}  // namespace paragon
