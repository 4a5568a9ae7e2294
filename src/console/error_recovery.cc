/*
 * Turns a fault into the main loop's next step: the caller gets Resume or Restart back, while a
 * stop unwinds as ProgramEnd. The confirmed exit and the operator's Q share one closing sequence;
 * the fatal branch does not run it, so its message is not cleared here.
 */
#include "console/error_recovery.h"

#include "console/torvek_form.h"
#include "screen/screen_ops.h"

namespace paragon::console {

void endConsole(Console& c) {
  closeAll(c);
  setColours(c.ui, kPlainText);
  c.ui.screen.clear();
  c.ui.present();
}

void leaveConsole(Console& c, const std::string& why) {
  endConsole(c);
  throw ProgramEnd{1, why};
}

Recovery handleError(Console& c, int code, const std::string& report) {
  Ui& ui = c.ui;
  alertTones(ui);
  switch (code) {
    case errc::kDeviceTimeout:
    case errc::kDeviceFault:
    case errc::kOutOfPaper:
      showFaultDetail(ui, report);
      askKeyAt(ui, kPrompt, false, "Device/Printer/Paper ERROR!  Press ESC", "\x1b");
      clearFaultDetail(ui);
      return Recovery::Resume;
    case errc::kDeviceIoError: {
      // A line that keeps failing would start over for ever: Q is the way out.
      showFaultDetail(ui, report + ". Q leaves the console.");
      const char key =
          askKeyAt(ui, kPrompt, false, "BAD ERROR! Starting Over. Press ESC", "\x1bQq");
      clearFaultDetail(ui);
      // Both cases of the letter are accepted but only the capital is compared, so askKeyAt has to
      // return it upper-cased.
      if (key == 'Q') leaveConsole(c, report);
      closeAll(c);
      return Recovery::Restart;
    }
    default:
      setColours(ui, kPlainText);
      printAtPlace(ui, kPrompt, "FATAL ERROR OM ! ! ! " + std::to_string(code));
      ui.present();
      throw ProgramEnd{1, report, 0, code};
  }
}

}  // namespace paragon::console
