#include "utility/utility_screen.h"

#include "platform/colours.h"
#include "radio/status_texts.h"
#include "screen/screen_ops.h"

namespace paragon::utility {
namespace {

// A run of one code-page-437 character.
std::string run(int code, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}
std::string ch(int code) { return run(code, 1); }

constexpr int kDoubleBar = 205, kSingleBar = 179, kDoubleSide = 186;

constexpr std::array<std::string_view, 4> kMenuLines = {
    "C)onnect to PARAGON        O)pen a PMF file    ",
    "A)dd to memory file        E)dit memory file   ",
    "L)oad PARAGON PMF file     D)isplay memory file",
    "S)ave PARAGON memories     Q)uit               ",
};

}  // namespace

const std::array<std::string, 5>& utilityFrame() {
  static const std::array<std::string, 5> frame = [] {
    const std::string bar5 = run(kDoubleBar, 5);
    const std::string blank5(5, ' ');
    return std::array<std::string, 5>{
        ch(201) + run(kDoubleBar, 14) + ch(203) + bar5 + ch(209) + bar5 + ch(209) +
            run(kDoubleBar, 23) + ch(209) + bar5 + ch(209) + bar5 + ch(203) + run(kDoubleBar, 15) +
            ch(187),
        ch(kDoubleSide) + std::string(14, ' ') + ch(kDoubleSide) + blank5 + ch(kSingleBar) +
            blank5 + ch(kSingleBar) + " VELTRAN UTILITY VER.1 " + ch(kSingleBar) + blank5 +
            ch(kSingleBar) + blank5 + ch(kDoubleSide) + std::string(15, ' ') + ch(kDoubleSide),
        ch(199) + run(kDoubleBar, 14) + ch(206) + bar5 + ch(207) + bar5 + ch(207) +
            run(kDoubleBar, 23) + ch(207) + bar5 + ch(207) + bar5 + ch(206) + run(kDoubleBar, 15) +
            ch(185),
        ch(kDoubleSide) + " DATE" + std::string(9, ' ') + ch(kDoubleSide) + "  A-" +
            std::string(11, ' ') + "B-" + std::string(19, ' ') + "[" + std::string(7, ' ') + "]  " +
            ch(kDoubleSide) + " TIME" + std::string(10, ' ') + ch(kDoubleSide),
        ch(200) + run(kDoubleBar, 14) + ch(202) + run(kDoubleBar, 47) + ch(202) +
            run(kDoubleBar, 15) + ch(188),
    };
  }();
  return frame;
}

void showMenuScreen(Utility& u) {
  Ui& ui = u.ui;
  ui.screen.clear();
  for (int row = 1; row <= 5; ++row)
    printAt(ui, row, 1, utilityFrame()[static_cast<std::size_t>(row - 1)]);
  setColours(ui, 14, 0);
  printAt(ui, 2, 6, u.settings.callSign.substr(0, 10));
  printAt(ui, 2, 66, "P A R A G O N");
  printAt(ui, 24, 1, run(196, 80));
  drawBox(ui, {1, 10, 70, 6, 11}, {colour::kYellow, colour::kBlack},
          {colour::kWhite, colour::kBlack});
  for (int i = 0; i < 4; ++i) printCentred(ui, 7 + i, kMenuLines[static_cast<std::size_t>(i)]);
}

void showVfoLine(Utility& u) {
  Ui& ui = u.ui;
  const DecodedStatus& s = u.status;
  ui.screen.showCursor(false);
  setColours(ui, 11, 0);
  printAt(ui, 2, 17, std::string("VFO ") + vfoLetter(s.vfo));
  printAt(ui, 2, 24, modeText(s));
  printAt(ui, 2, 54, filterText(s));
  printNumberAt(ui, 2, 59, "Ch ##", channelText(s));
  printAt(ui, 4, 54, tagText(s));
  printAt(ui, 4, s.vfo == Vfo::B ? 34 : 21, frequencyText(s));
  setColours(ui, 7, 0);
  printAt(ui, 4, 8, dateText(s));
  printAt(ui, 4, 71, clockText(s));
}

}  // namespace paragon::utility
