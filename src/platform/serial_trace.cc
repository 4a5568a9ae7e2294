/*
 * Appends time-stamped lines to a trace file and wraps a serial port so that its traffic passes
 * through and is noted there. Bytes read gather in reply_ until replyLength_ of them have come; a
 * new command, a discard, a time-out, a Fault or the port's end writes out a shorter reply first,
 * so the lines keep the order of the traffic. After one failed write the file stays silent and
 * holds a single notice for takeNotice.
 */
#include "platform/serial_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/environment.h"
#include "platform/fault.h"

namespace paragon {

TraceFile::TraceFile(std::string path) : path_(std::move(path)) {
  // Opened without blocking: a FIFO nobody reads must not hold the program before it starts.
  fd_ = OwnedFd(::open(path_.c_str(),
                       O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
  const char* kPlainFile =
      "PARAGON_TRACE must name a plain file; a FIFO or a socket would hold "
      "the program whenever nobody reads it";
  // A FIFO without a reader, opened for writing without blocking, fails with ENXIO; it is sorted
  // out first to get the hint about plain files.
  if (!fd_ && errno == ENXIO) throw Fault(errc::kBadFileMode, path_, kPlainFile);
  if (!fd_) throwErrno(errno, path_, "PARAGON_TRACE names a file that cannot be written");
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) throwErrno(errno, path_);
  // A FIFO that has a reader does open, so the type is checked on the descriptor too. Character
  // devices such as /dev/null pass here; the terminals among them are refused next.
  if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
    throw Fault(errc::kBadFileMode, path_, kPlainFile);
  // A terminal (/dev/tty, the program's own standard output) would have the trace written
  // into the screen the program draws.
  if (::isatty(fd_.get()))
    throw Fault(errc::kBadFileMode, path_,
                "PARAGON_TRACE names a terminal, and the trace would be written into the "
                "screen; name a plain file");
}

std::string TraceFile::takeNotice() { return std::exchange(notice_, std::string()); }

void TraceFile::line(std::string_view text) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[96];
  // Nanoseconds are cut to milliseconds, not rounded: 45,999,999 gives .045.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03ld ", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                now.tv_nsec / 1'000'000);
  const std::string out = stamp + std::string(text) + "\n";
  if (stopped_) return;
  // One write a line: with O_APPEND the lines of two programs never mix.
  const ssize_t n = ::write(fd_.get(), out.data(), out.size());
  if (n == static_cast<ssize_t>(out.size())) return;
  // A trace that cannot be written (a full disk) stops; the radio and the program go on, and
  // the operator is told once.
  stopped_ = true;
  // A short write sets no errno, so it is reported as a full disk.
  notice_ = "the serial trace stopped: " +
            std::string(errorMessage(errnoToCode(n < 0 ? errno : ENOSPC))) + " (" + path_ + ")";
}

std::shared_ptr<TraceFile> traceFromEnvironment() {
  const char* path = environmentValue("PARAGON_TRACE");
  // Unset and empty both mean no trace. The null result must not go to a TracingSerialPort, which
  // uses its trace unchecked.
  if (!path || !*path) return nullptr;
  return std::make_shared<TraceFile>(path);
}

std::string readableBytes(std::string_view bytes) {
  std::string out;
  // Unsigned, so that a byte from 0x80 up is not sign-extended by %02X: 0xFF gives \xFF. A line
  // feed becomes \x0A, which keeps an entry on one line.
  for (unsigned char c : bytes) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

TracingSerialPort::TracingSerialPort(std::unique_ptr<SerialPort> inner,
                                     std::shared_ptr<TraceFile> trace, std::size_t replyLength)
    : inner_(std::move(inner)), trace_(std::move(trace)), replyLength_(replyLength) {}

TracingSerialPort::~TracingSerialPort() {
  try {
    flushReply();
  } catch (...) {  // the trace of a closing port must not end the program
  }
}

// Passes the call's result through. A Fault is noted after the bytes that came before it, then
// rethrown; anything else thrown leaves no line here.
template <typename F>
auto TracingSerialPort::traced(F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const Fault& f) {
    flushReply();
    trace_->line(std::string("line failed: ") + f.what());
    throw;
  }
}

void TracingSerialPort::flushReply() {
  if (reply_.empty()) return;
  // reply_ is emptied before the line is written, so the same bytes cannot be traced twice.
  const std::string reply = std::exchange(reply_, std::string());
  trace_->line("read " + readableBytes(reply));
}

void TracingSerialPort::write(std::string_view bytes) {
  flushReply();
  // Noted before the port is tried, so a failing command stands above its "line failed".
  trace_->line("sent " + readableBytes(bytes));
  traced([&] { inner_->write(bytes); });
}

std::optional<std::uint8_t> TracingSerialPort::readByte(double timeoutSeconds) {
  const auto b = traced([&] { return inner_->readByte(timeoutSeconds); });
  if (!b) {
    // Counted before flushReply empties reply_: 3 bytes of an expected 5 give "3 of 5 bytes read".
    const std::size_t got = reply_.size();
    flushReply();
    char text[96];
    std::snprintf(text, sizeof text, "time-out: nothing more within %.1f s, %zu of %zu bytes read",
                  timeoutSeconds, got, replyLength_);
    trace_->line(text);
    return b;
  }
  reply_.push_back(static_cast<char>(*b));
  if (reply_.size() >= replyLength_) flushReply();
  return b;
}

std::string TracingSerialPort::takeNotice() {
  const std::string inner = inner_->takeNotice();
  // The inner port's notice goes first; the trace's own stays stored until a call finds the inner
  // one empty.
  return inner.empty() ? trace_->takeNotice() : inner;
}

void TracingSerialPort::discardInput() {
  flushReply();
  trace_->line("discarding what waits on the line");
  traced([&] { inner_->discardInput(); });
}

}  // namespace paragon
