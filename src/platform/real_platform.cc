#include "platform/real_platform.h"

namespace paragon {

RealPlatform::RealPlatform() : serialPath(radioPortPath()) {
  // The radio's only reply is its 30-byte status dump: the trace gives it a line of its own.
  static constexpr std::size_t kReplyLength = 30;
  openSerial = [path = serialPath, trace = trace]() -> std::unique_ptr<SerialPort> {
    auto port = std::make_unique<TermiosSerialPort>(path);
    if (!trace) return port;
    return std::make_unique<TracingSerialPort>(std::move(port), trace, kReplyLength);
  };
  openPrinter = [] { return paragon::openPrinter(printerSetting()); };
}

}  // namespace paragon
