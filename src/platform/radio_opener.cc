#include "platform/radio_opener.h"

#include "platform/termios_serial.h"

namespace paragon {

SerialOpener radioOpener(std::string path, std::shared_ptr<TraceFile> trace) {
  // The radio's only reply is its 30-byte status dump: the trace gives it a line of its own.
  static constexpr std::size_t kReplyLength = 30;
  return [path = std::move(path), trace = std::move(trace)]() -> std::unique_ptr<SerialPort> {
    auto port = std::make_unique<TermiosSerialPort>(path);
    if (!trace) return port;
    return std::make_unique<TracingSerialPort>(std::move(port), trace, kReplyLength);
  };
}

}  // namespace paragon
