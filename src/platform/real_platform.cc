#include "platform/real_platform.h"

namespace paragon {

RealPlatform::RealPlatform() : serialPath(radioPortPath()) {
  openSerial = [path = serialPath] { return std::make_unique<TermiosSerialPort>(path); };
  openPrinter = [] { return paragon::openPrinter(printerSetting()); };
}

}  // namespace paragon
