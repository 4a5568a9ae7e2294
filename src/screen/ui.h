#pragma once
// What every screen operation works through: the screen model, the devices behind it, and the
// program's form.
#include <array>
#include <vector>

#include "platform/interfaces.h"
#include "platform/text_screen.h"
#include "screen/program_form.h"
#include "screen/program_steps.h"

namespace paragon {

// A row a notice covers: the cells under it and the cells it showed.
struct NoticeRow {
  int row = 0;
  std::array<Cell, kColumns> under{};
  std::array<Cell, kColumns> shown{};
};

struct Ui {
  TextScreen& screen;
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  const ProgramForm& form;
  // The rows that hold a notice until the next key (showNotice).
  std::vector<NoticeRow> notice{};

  // Shows the model on the terminal; done before every pause and tone.
  void present() { display.present(screen); }
};

}  // namespace paragon
