// The real RadioLink on termios against the real simulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include "console/torvek_form.h"
#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"
#include "platform/fault.h"
#include "platform/termios_serial.h"
#include "radio/status_dump.h"
#include "screen/program_form.h"
#include "support/status_texts_of.h"

namespace paragon::e2e {
namespace {

// Runs serial exchanges over a pseudo-terminal, with a fresh simulator for each fixture test. The
// fixture opens the link on the simulator's port, and the tests then send keys or switch the
// simulator's behaviour and judge the result by a newly requested status dump. Member order
// matters: the simulator needs the directory's path, and destruction runs in reverse, so the link
// goes first and the directory last.
struct LinkFixture : ::testing::Test {
  TempDir dir;
  SimProcess sim{dir.path};
  RadioLink link;
  void SetUp() override {
    openRadioLink(
        link, [this] { return std::make_unique<TermiosSerialPort>(sim.link()); }, sim.link());
  }
  // Each call makes a new exchange, so two calls in one test may see different radio states. A
  // Fault passes straight through to the caller, which the failure tests rely on.
  DecodedStatus status() {
    StatusDump d;
    requestStatus(link, d);
    DecodedStatus s;
    decodeStatus(d, s);
    return s;
  }
};

TEST_F(LinkFixture, StatusExchangeSeesTheCommandsSent) {
  EXPECT_EQ(frequencyText(status()), "14.250.00");
  sendRaw(link, 'P');
  sendRaw(link, 'F');
  const DecodedStatus s = status();
  EXPECT_EQ(vfoName(s), "B");
  // The mode text is padded to four characters, hence the trailing blank.
  EXPECT_EQ(modeText(s), "LSB ");
}

TEST_F(LinkFixture, SilentRadioTimesOut) {
  sim.control("silent");
  try {
    status();
    FAIL() << "no time-out";
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), errc::kDeviceTimeout);
  }
  sim.control("normal");
  // The link was not reopened, so a time-out must leave it usable.
  EXPECT_EQ(channelText(status()), "63");
}

TEST_F(LinkFixture, ShortReplyTimesOutAndTheNextExchangeIsAligned) {
  sim.control("short");
  EXPECT_THROW(status(), Fault);
  sim.control("normal");
  sendRaw(link, 'Q');
  EXPECT_EQ(modeText(status()), "TUNE");
  // The unchanged frequency shows that no bytes of the short reply shifted the fields of this
  // dump.
  EXPECT_EQ(frequencyText(status()), "14.250.00");
}

TEST_F(LinkFixture, DroppedLineIsADeviceIoError) {
  sim.control("drop");
  try {
    status();
    FAIL() << "no error";
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), errc::kDeviceIoError);
  }
  // The fresh line under the same name works once the port is opened again.
  openRadioLink(
      link, [this] { return std::make_unique<TermiosSerialPort>(sim.link()); }, sim.link());
  EXPECT_EQ(frequencyText(status()), "14.250.00");
}

TEST(SerialPort, MissingDeviceNamesThePathAndWhatToDo) {
  try {
    TermiosSerialPort port("/dev/does-not-exist-paragon");
    FAIL();
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), errc::kFileNotFound);
    EXPECT_NE(std::string(f.what()).find("/dev/does-not-exist-paragon"), std::string::npos);
    EXPECT_NE(std::string(f.what()).find("PARAGON_PORT"), std::string::npos);
  }
}

TEST(SerialPort, SimulatorStopsCleanlyAndRemovesItsLink) {
  TempDir dir;
  SimProcess sim(dir.path);
  EXPECT_EQ(access(sim.link().c_str(), F_OK), 0);
  EXPECT_EQ(sim.stop(), 0);
  // access returns 0 only while the name resolves, so nonzero here means the link is gone.
  EXPECT_NE(access(sim.link().c_str(), F_OK), 0);
}

}  // namespace
}  // namespace paragon::e2e
