#pragma once
// PARAGON_TRACE: a line in a file for every command line sent to the radio and every reply
// read from it, with the time to the millisecond, so that an operator can see what went over
// the line when a radio misbehaves. Without the variable nothing of this runs.
#include <memory>
#include <string>
#include <string_view>

#include "platform/interfaces.h"
#include "platform/owned_fd.h"

namespace paragon {

// The file the trace is appended to; opened at start, so that a trace that cannot be written
// is an error then. A file that would block (a FIFO, a socket) is refused then too. A write that
// fails later (a full disk) stops the trace, never the program: its notice says so once.
class TraceFile {
 public:
  explicit TraceFile(std::string path);
  // Appends the local time, a blank, the text and a line end.
  void line(std::string_view text);
  // Why the trace stopped, once; empty otherwise.
  std::string takeNotice();

 private:
  std::string path_;
  OwnedFd fd_;
  bool stopped_ = false;
  std::string notice_;
};

// The trace file named by PARAGON_TRACE, or none.
std::shared_ptr<TraceFile> traceFromEnvironment();

// Bytes as a trace shows them: printable characters as they are, a backslash doubled, the
// carriage return as \r, every other byte as \xNN.
std::string readableBytes(std::string_view bytes);

// A serial port that traces what passes through it. What is read is gathered into one line a
// reply: written when `replyLength` bytes have come, before the next command, or with the
// time-out that cut the reply short.
class TracingSerialPort : public SerialPort {
 public:
  TracingSerialPort(std::unique_ptr<SerialPort> inner, std::shared_ptr<TraceFile> trace,
                    std::size_t replyLength);
  ~TracingSerialPort() override;
  void write(std::string_view bytes) override;
  std::optional<std::uint8_t> readByte(double timeoutSeconds) override;
  void discardInput() override;
  std::string takeNotice() override;

 private:
  void flushReply();
  template <typename F>
  auto traced(F&& call) -> decltype(call());

  std::unique_ptr<SerialPort> inner_;
  std::shared_ptr<TraceFile> trace_;
  std::size_t replyLength_;
  std::string reply_;
};

}  // namespace paragon
