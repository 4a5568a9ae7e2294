#include "console/error_recovery.h"

#include "foundations/screen_ops.h"

namespace paragon::console {

void closeAllFiles(Console& c) {
  closeRadioLink(c.link);
  closeMemoryFile(c.store);
  c.store.file.fileOpen = false;
}

Recovery handleError(Console& c, int code, const std::string& report) {
  Ui& ui = c.ui;
  alertTones(ui);
  switch (code) {
    case errc::kDeviceTimeout:
    case errc::kDeviceFault:
    case errc::kOutOfPaper:
      askKeyAt(ui, 15, 11, false, "Device/Printer/Paper ERROR!  Press ESC", "\x1b");
      return Recovery::Resume;
    case errc::kDeviceIoError:
      askKeyAt(ui, 15, 11, false, "BAD ERROR! Starting Over. Press ESC", "\x1b");
      closeAllFiles(c);
      return Recovery::Restart;
    default:
      setColours(ui, 7, 0);
      printAt(ui, 15, 11, "FATAL ERROR OM ! ! ! " + std::to_string(code));
      ui.present();
      throw FatalError(code, report);
  }
}

}  // namespace paragon::console
