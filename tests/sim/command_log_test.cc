#include "sim/command_log.h"

#include <gtest/gtest.h>

namespace paragon::sim {
namespace {

// The log of a command sequence, as the simulator writes it.
std::vector<std::string> logOf(const std::string& keys) {
  double now = 1000;
  RadioModel radio([&now] { return now; }, RadioClockReading{12, 21, 9, 5, 7});
  Memory m;
  m.used = true;
  m.setting = {1423000, Mode::Usb, Filter::F24};
  m.tag = "CQ DX  ";
  radio.setMemory(7, m);
  CommandLog log(radio);
  for (char k : keys) log.receive(static_cast<std::uint8_t>(k));
  return log.takeLines();
}

// One line per command with its keys and what it did, not one byte per line.
TEST(CommandLog, OneLinePerCommandWithItsMeaning) {
  struct Case {
    const char* keys;
    std::vector<std::string> lines;
  };
  for (const Case& c : {
           Case{"\\", {"\\  status request"}},
           Case{"N\r", {"N  mode LSB"}},
           Case{"T", {"T  filter 1.8"}},
           Case{"C", {"C  dial lock"}},
           Case{"07W125\r@", {"0 7 W 1 2 5 @  frequency 07.125.00"}},
           Case{":07", {": 0 7  frequency 14.230.00, channel 07, tag \"CQ DX  \""}},
           Case{":07XD",
                {": 0 7  frequency 14.230.00, channel 07, tag \"CQ DX  \"",
                 "X D  frequency 14.250.00, no channel, tag \"       \", memory 07 cleared"}},
       }) {
    EXPECT_EQ(logOf(c.keys), c.lines) << c.keys;
  }
}

}  // namespace
}  // namespace paragon::sim
