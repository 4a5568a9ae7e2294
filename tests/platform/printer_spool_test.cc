#include "platform/printer_spool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/fault.h"
#include "support/temp_dir.h"

namespace paragon {
namespace {

using testing::readFile;

// Whether a process still runs: gone, or a zombie that only waits to be collected, is not.
bool running(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TEST(CommandPrinter, TakesTheJobOnItsInput) {
  testing::TempDir dir;
  unsetenv("PARAGON_PRINTER_CODES");
  auto p = openPrinter("|cat > " + dir.path + "/out");
  p->write("LINE 1\r\n\xc9\xcd\xbb\x0f\x12\x0c");
  p->close();
  EXPECT_EQ(readFile(dir.path + "/out"), "LINE 1\n╔═╗\f");  // UTF-8 text, the codes left out
  setenv("PARAGON_PRINTER_CODES", "cp437", 1);
  auto raw = openPrinter("|cat > " + dir.path + "/raw");
  raw->write("LINE 1\r\n\xc9\x0f");
  raw->close();
  EXPECT_EQ(readFile(dir.path + "/raw"), "LINE 1\r\n\xc9\x0f");  // the printer's own bytes
  unsetenv("PARAGON_PRINTER_CODES");
  // Where the job went, as it was set, for the operator's notice.
  EXPECT_EQ(p->destination(), "|cat > " + dir.path + "/out");
  EXPECT_EQ(openPrinter(dir.path + "/file")->destination(), dir.path + "/file");
}

TEST(CommandPrinter, FailuresAreDeviceFaultsThatSayWhat) {
  struct Case {
    const char* command;
    std::size_t bytes;
    const char* said;
  };
  for (const Case& c :
       {Case{"|exit 3", 10, "ended with status 3"},
        Case{"|exit 3", 1 << 20, "ended with status 3 before it took the whole job"},
        Case{"|sleep 100", 10, "did not take the job within"},
        Case{"|sleep 100", 1 << 20, "did not take the job within"}}) {
    const auto start = std::chrono::steady_clock::now();
    try {
      auto p = openPrinter(c.command, 0.3);
      p->write(std::string(c.bytes, 'x'));
      p->close();
      FAIL() << c.command;
    } catch (const Fault& e) {
      EXPECT_EQ(e.code(), errc::kDeviceFault) << c.command;
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << c.command;
  }
}

TEST(CommandPrinter, ACommandThatHangsEndsWithTheJobAndTakesNothingWithIt) {
  testing::TempDir dir;
  const std::string pidFile = dir.path + "/pid";
  for (bool closed : {true, false}) {
    try {
      auto p = openPrinter("|sh -c 'echo $$ > " + pidFile + "; exec sleep 100'", 0.5);
      for (int i = 0; i < 100 && readFile(pidFile).empty(); ++i) usleep(10000);
      if (closed) p->close();  // else the printer is dropped unclosed, as when a fault unwinds
    } catch (const Fault&) {
    }
    const pid_t child = std::stoi(readFile(pidFile));
    for (int i = 0; i < 100 && running(child); ++i) usleep(10000);
    EXPECT_FALSE(running(child)) << closed;
    std::remove(pidFile.c_str());
  }
}

// A FIFO that nobody reads is a printer that failed once the job's time is up, with the
// reason; one that is read takes the job.
TEST(FilePrinter, AFifoNobodyReadsIsADeviceFaultInTime) {
  testing::TempDir dir;
  const std::string fifo = dir.path + "/lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  try {
    openPrinter(fifo, 0.3)->write("LINE\r\n");
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), errc::kDeviceFault);
    EXPECT_NE(std::string(f.what()).find("did not take the job within 0.3 s: nothing reads it"),
              std::string::npos)
        << f.what();
    EXPECT_NE(std::string(f.what()).find("FIFO without a reader"), std::string::npos) << f.what();
  }
  // With a reader that stops reading, the writes that no longer go count against the same time.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto p = openPrinter(fifo, 0.3);
  EXPECT_THROW(p->write(std::string(1 << 20, 'x')), Fault);
  ::close(reader);
}

// A printer gets UTF-8 text, unless the setting asks for its own codes or it is a device.
TEST(PrinterCodes, TextUnlessAskedOrADevice) {
  unsetenv("PARAGON_PRINTER_CODES");
  EXPECT_EQ(printerCodes("|lp"), PrinterCodes::Utf8Text);
  EXPECT_EQ(printerCodes("/tmp/printout.txt"), PrinterCodes::Utf8Text);
  EXPECT_EQ(printerCodes("/dev/full"), PrinterCodes::Cp437);  // a character device
  EXPECT_EQ(printerCodes("/dev/null"), PrinterCodes::Utf8Text);
  setenv("PARAGON_PRINTER_CODES", "cp437", 1);
  EXPECT_EQ(printerCodes("|lp"), PrinterCodes::Cp437);
  setenv("PARAGON_PRINTER_CODES", "utf-8", 1);
  EXPECT_EQ(printerCodes("/dev/full"), PrinterCodes::Utf8Text);
  unsetenv("PARAGON_PRINTER_CODES");
  EXPECT_EQ(printoutAsText("A\r\n\xb3\xc4\xfb\x0f\x12\x0c"), "A\n│─√\f");
}

}  // namespace
}  // namespace paragon
