/*
 * Sets up the radio and printer openers, which open nothing until called.
 */
#include "platform/real_platform.h"

namespace paragon {

RealPlatform::RealPlatform() : serialPath(radioPortPath()) {
  openSerial = radioOpener(serialPath, trace);
  openPrinter = [] { return paragon::openPrinter(printerSetting()); };
}

}  // namespace paragon
