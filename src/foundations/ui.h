#pragma once
// What every screen operation works through: the screen model, the devices behind it, and the
// program's form.
#include "foundations/program_form.h"
#include "platform/interfaces.h"
#include "platform/text_screen.h"

namespace paragon {

struct Ui {
  TextScreen& screen;
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  const ProgramForm& form;
  // The rows that hold a notice until the next key (showNotice): the first and how many.
  int noticeTop = 0;
  int noticeRows = 0;

  // Shows the model on the terminal; done before every pause and tone.
  void present() { display.present(screen); }
};

}  // namespace paragon
