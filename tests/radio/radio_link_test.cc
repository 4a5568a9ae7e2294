/*
 * Drives the radio link over a fake serial port and a fake clock, so the bytes sent, their times
 * and the pauses can be read back without a radio. LinkFixture opens the link through a factory
 * that hands over the port but keeps a raw pointer to it for the tests. They cover spacing, key
 * codes, a silent radio and a closed link.
 */
#include "radio/radio_link.h"

#include <gtest/gtest.h>

#include "foundations/pause.h"
#include "platform/fault.h"
#include "radio/status_dump.h"
#include "support/fake_platform.h"

namespace paragon {
namespace {

using testing::FakeClock;
using testing::FakeSerialPort;

struct LinkFixture {
  // Declared before the link, so the clock is destroyed after the link that points to it.
  FakeClock clock;
  FakeSerialPort* port = nullptr;
  RadioLink link;
  float delay = 0.477f;
  LinkFixture() {
    openRadioLink(
        link,
        [this] {
          auto p = std::make_unique<FakeSerialPort>(clock);
          // Taken before the return gives up ownership; it is usable only while the link keeps
          // that port.
          port = p.get();
          return p;
        },
        "COM1");
    link.clock = &clock;
    link.keyDelay = &delay;
  }
};

TEST(RadioLink, SendRawPutsTheCharacterAndACarriageReturn) {
  LinkFixture f;
  sendRaw(f.link, 'P');
  ASSERT_EQ(f.port->sent.size(), 1u);
  EXPECT_EQ(f.port->sent[0].bytes, std::string("P\r"));
  EXPECT_EQ(f.clock.slept, 0);
}

TEST(RadioLink, SequencesPauseFastDelayBetweenCharactersOnly) {
  LinkFixture f;
  const double start = f.clock.now;
  sendSequence(f.link, "X<");
  sendKey(f.link, 'A');
  ASSERT_EQ(f.port->sent.size(), 3u);
  EXPECT_EQ(f.port->commands(), "X<A");
  EXPECT_NEAR(f.port->sent[1].time - start, 0.477, 1e-3);
  EXPECT_NEAR(f.port->sent[2].time - start, 0.477, 1e-3);  // no pause after "<"
  EXPECT_NEAR(f.clock.now - start, 0.954, 1e-3);           // sendKey pauses after "A"
}

TEST(RadioLink, LetterKeys) {
  EXPECT_EQ(letterKey('A'), 'L');
  EXPECT_EQ(letterKey('Z'), 'J');
  EXPECT_EQ(letterKey('O'), '>');
  EXPECT_EQ(letterKey('5'), '5');
  EXPECT_EQ(letterKey(' '), 'G');
  EXPECT_EQ(letterKey('-'), 'G');
  // In order from A to Z: 76 is the 'L' for A, 62 the '>' for O and 74 the 'J' for Z.
  const std::string codes = {76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 72, 73,
                             66, 62, 67, 63, 68, 59, 69, 60, 58, 70, 65, 75, 74};
  EXPECT_EQ(std::string(letterKeyTable.begin(), letterKeyTable.end()), codes);
}

TEST(RadioLink, SilentRadioTimesOutAndTheNextRequestDiscardsTheLateReply) {
  LinkFixture f;
  StatusDump dump;
  // Ten bytes of the thirty a dump needs, so the request waits in vain.
  f.port->incoming.assign(10, 0x11);  // a partial reply
  try {
    requestStatus(f.link, dump);
    FAIL() << "no time-out";
  } catch (const Fault& e) {
    EXPECT_EQ(e.code(), 24);
    EXPECT_EQ(e.subject(), "COM1");
  }
  f.port->incoming.assign(5, 0x22);  // the late rest of it
  f.port->radio = [](std::uint8_t b) {
    return b == '\\' ? std::string(30, '\x07') : std::string();
  };
  requestStatus(f.link, dump);
  EXPECT_EQ(f.port->discards, 1);
  for (auto b : dump.bytes) EXPECT_EQ(b, 7);
}

TEST(RadioLink, ClosedLinkRefusesToSend) {
  LinkFixture f;
  closeRadioLink(f.link);
  EXPECT_FALSE(radioLinkOpen(f.link));
  EXPECT_THROW(sendRaw(f.link, 'A'), Fault);
}

}  // namespace
}  // namespace paragon
