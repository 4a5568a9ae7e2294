/*
 * Puts a tracing wrapper around a fake serial port and reads the trace file back to see what
 * sends, replies, time-outs and failures leave there. The wrapper passes the bytes on and gathers
 * those it reads into one line per reply, whose length it is given when built. A trace that cannot
 * be opened throws at once; one that fails later only leaves a notice to be taken.
 */
#include "platform/serial_trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/fault.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace paragon {
namespace {

// The trace's lines without their time stamps, which must be there to the millisecond.
std::vector<std::string> traceLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*)$)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    // A line with a bad stamp fails here and is still kept whole, because a failed match leaves m
    // empty.
    EXPECT_TRUE(std::regex_match(line, m, stamp)) << line;
    lines.push_back(m.size() > 1 ? m[1].str() : line);
  }
  return lines;
}

TEST(SerialTrace, BytesAreShownReadably) {
  EXPECT_EQ(readableBytes(std::string("O\r", 2)), "O\\r");
  EXPECT_EQ(readableBytes("\\"), "\\\\");
  // The length is given because the second byte is NUL, where a plain C string would end.
  EXPECT_EQ(readableBytes(std::string("\x01\x00 A~\x7f\xff", 7)), "\\x01\\x00 A~\\x7F\\xFF");
}

TEST(SerialTrace, ACommandAReplyATimeOutAndADroppedLine) {
  testing::TempDir dir;
  const std::string path = dir.path + "/trace";
  testing::FakeClock clock;
  auto inner = std::make_unique<testing::FakeSerialPort>(clock);
  auto* fake = inner.get();
  fake->radio = [](std::uint8_t b) {
    return b == '\\' ? std::string("\x01\x04XYZ", 5) : std::string();
  };
  TracingSerialPort port(std::move(inner), std::make_shared<TraceFile>(path), 5);
  port.write("O\r");
  port.write("\\\r");
  for (int i = 0; i < 5; ++i) port.readByte(2.0);
  port.write("\\\r");
  fake->incoming.pop_back();  // the reply comes short
  for (int i = 0; i < 4; ++i) port.readByte(2.0);
  // The fifth read finds nothing queued: the four bytes gathered so far get their own read line
  // first, then the time-out line counts them as 4 of 5.
  EXPECT_FALSE(port.readByte(2.0));
  struct Dropping : SerialPort {
    void write(std::string_view) override {
      throw Fault(errc::kDeviceIoError, "/dev/ttyUSB0", "the serial line dropped");
    }
    std::optional<std::uint8_t> readByte(double) override { return std::nullopt; }
    void discardInput() override {}
  };
  // A second TraceFile on the same path must add to it, as the expected lines are those of both
  // ports.
  TracingSerialPort dropping(std::make_unique<Dropping>(), std::make_shared<TraceFile>(path), 5);
  EXPECT_THROW(dropping.write("U\r"), Fault);
  const std::vector<std::string> expected = {
      "sent O\\r",          "sent \\\\\\r",
      "read \\x01\\x04XYZ", "sent \\\\\\r",
      "read \\x01\\x04XY",  "time-out: nothing more within 2.0 s, 4 of 5 bytes read",
      "sent U\\r",          "line failed: /dev/ttyUSB0: device I/O error (the serial line dropped)",
  };
  EXPECT_EQ(traceLines(path), expected);
}

TEST(SerialTrace, ATraceThatCannotBeWrittenIsAnErrorAtOnce) {
  try {
    TraceFile f("/nonexistent-folder/trace");
    FAIL();
  } catch (const Fault& e) {
    EXPECT_NE(std::string(e.what()).find("PARAGON_TRACE names a file that cannot be written"),
              std::string::npos);
  }
}

// A FIFO would hold the program whenever nobody reads it: refused at start, with the reason.
TEST(SerialTrace, AFifoIsRefusedAtStart) {
  testing::TempDir dir;
  const std::string fifo = dir.path + "/trace";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Without a reader, a non-blocking open for writing would fail by itself; with one it would
  // succeed, so the second round shows that the kind of file is what is refused.
  for (bool withReader : {false, true}) {
    const int reader = withReader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    try {
      TraceFile f(fifo);
      ADD_FAILURE() << "no fault";
    } catch (const Fault& e) {
      EXPECT_NE(std::string(e.what()).find("PARAGON_TRACE must name a plain file"),
                std::string::npos)
          << e.what();
    }
    if (reader >= 0) ::close(reader);
  }
}

// A trace that fails later (a full disk) stops without a fault: the line goes on, and the
// operator is told once.
TEST(SerialTrace, AFullDiskStopsTheTraceNotTheLine) {
  testing::FakeClock clock;
  auto inner = std::make_unique<testing::FakeSerialPort>(clock);
  inner->incoming = {'A', 'B'};
  // Opening /dev/full works and only writes to it fail, so the constructor passes and the trace
  // stops later.
  auto trace = std::make_shared<TraceFile>("/dev/full");
  TracingSerialPort port(std::move(inner), trace, 2);
  port.write("U\r");
  EXPECT_EQ(port.readByte(1.0), 'A');
  EXPECT_EQ(port.takeNotice(), "the serial trace stopped: disk full (/dev/full)");
  EXPECT_EQ(port.readByte(1.0), 'B');
  EXPECT_EQ(port.takeNotice(), "");  // once
}

}  // namespace
}  // namespace paragon
