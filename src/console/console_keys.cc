#include "console/console_keys.h"

#include <array>

#include "console/file_menu.h"
#include "console/front_panel.h"
#include "console/memory_commands.h"
#include "console/radio_dialogs.h"
#include "foundations/screen_ops.h"
#include "platform/key_decoder.h"

namespace paragon::console {
namespace {

enum class After { Nothing, FastDelay, VoiceDelay };

// A key that sends a fixed sequence: its characters go out with fastDelay between them, then
// the pause named here.
struct FixedCommand {
  int key;  // the character, or the scan code of an extended key
  std::string_view sequence;
  After after = After::Nothing;
};

constexpr std::array<FixedCommand, 16> kPlainCommands = {{
    {'T', "Q"},
    {'C', "P"},
    {'U', "O"},
    {'L', "N"},
    {'A', "M"},
    {'F', "L"},
    {'R', "XP"},
    {'1', "R"},
    {'2', "S"},
    {'3', "T"},
    {'4', "U"},
    {'5', "V"},
    {'6', ">", After::VoiceDelay},
    {3, ":@"},   // Ctrl-C: RCLM
    {16, "::"},  // Ctrl-P: SPRC
    {25, "B"},   // Ctrl-Y: DISP
}};

constexpr std::array<FixedCommand, 12> kExtendedCommands = {{
    {25, "<<"},  // Alt-P: SPAD
    {scan::kF1, "F"},
    {scan::kF2, "E"},
    {scan::kF4, "G"},
    {scan::kF5, "?"},
    {scan::kHome, "="},
    {scan::kUp, "["},
    {scan::kDown, "]"},
    {scan::kLeft, "Y"},
    {scan::kRight, "Z"},
    {scan::kPgUp, "XZ", After::FastDelay},
    {scan::kPgDn, "XY", After::FastDelay},
}};

constexpr std::uint8_t kAltT = 20, kAltS = 31, kAltG = 34, kAltL = 38, kAltM = 50;

void pauseFast(Console& c) { waitSeconds(c.ui, c.settings.fastDelay); }

void run(Console& c, const FixedCommand& cmd) {
  sendSequence(c.link, cmd.sequence);
  if (cmd.after == After::FastDelay) pauseFast(c);
  if (cmd.after == After::VoiceDelay) waitSeconds(c.ui, c.settings.voiceDelay);
}

template <std::size_t N>
const FixedCommand* find(const std::array<FixedCommand, N>& table, int key) {
  for (const auto& cmd : table)
    if (cmd.key == key) return &cmd;
  return nullptr;
}

void lockToggle(Console& c) {
  Ui& ui = c.ui;
  if (c.flags.memoryTune) {
    errorTone(ui);
    printAt(ui, 15, 11, "PARAGON in memory tune mode.");
    clearToPromptEnd(ui);
    waitSeconds(ui, 2.0f);
    return;
  }
  sendKey(c.link, 'C');
  c.flags.lockMarked = !c.flags.lockMarked;
  if (c.flags.lockMarked) {
    setColours(ui, 14, 0);
    printAt(ui, 4, 62, "*");
    setColours(ui, 11, 0);
  } else {
    setColours(ui, 11, 0);
    printAt(ui, 4, 62, " ");
  }
}

void memoryTuneToggle(Console& c) {
  Ui& ui = c.ui;
  if (c.flags.lockMarked) {
    sendKey(c.link, 'C');
    c.flags.lockMarked = false;
    printAt(ui, 4, 62, " ");
  }
  if (!c.flags.memoryTune) {
    c.flags.memoryTune = true;
    setColours(ui, 14, 0);
    printAt(ui, 4, 18, "*");
    setColours(ui, 11, 0);
    printAt(ui, 11, 38, std::string{'\x18', '\x19'});
  } else {
    c.flags.memoryTune = false;
    printAt(ui, 4, 18, " ");
    printAt(ui, 11, 38, "  ");
  }
  sendRaw(c.link, 'A');
}

void exitPrompt(Console& c) {
  errorTone(c.ui);
  const char answer =
      c.settings.verifyOn() ? askKeyAt(c.ui, 15, 11, true, "Exit program Y/N?", "YyNn") : 'Y';
  if (answer == 'Y') c.flags.quitRequested = true;
}

void eraseAll(Console& c) { eraseAllMemories(c, panelView(c), true); }

}  // namespace

const std::string& commandKeys() {
  static const std::string keys = [] {
    std::string k = "TtCcUuLlAaFfRrQq1234567";
    for (const int code : {3, 4, 5, 6, 7, 12, 16, 18, 19, 21, 25, 26})
      k.push_back(static_cast<char>(code));
    return k;
  }();
  return keys;
}

void showSelectPrompt(Console& c) { paragon::showSelectPrompt(c.ui); }

char readConsoleKey(Console& c) {
  Ui& ui = c.ui;
  const auto placeCursor = [&] {
    ui.screen.moveCursor(15, 19);
    ui.screen.showCursor(true);
    clearToPromptEnd(ui);
    ui.screen.moveCursor(15, 18);
    ui.screen.showCursor(true);
  };
  placeCursor();
  for (;;) {
    ui.present();
    auto key = static_cast<char>(ui.keyboard.read());
    if (key == 0) {
      dispatchExtendedKey(c, ui.keyboard.read());
      showSelectPrompt(c);
      pauseFast(c);
      refreshPanel(c);
      continue;
    }
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    if (commandKeys().find(key) != std::string::npos) return key;
  }
}

void dispatchKey(Console& c, char key) {
  if (const FixedCommand* cmd = find(kPlainCommands, key)) return run(c, *cmd);
  switch (key) {
    case '7': return lockToggle(c);
    case 'Q': return exitPrompt(c);
    case 7: return globalUnlock(c);     // Ctrl-G: GLC
    case 6: return fileMenu(c);         // Ctrl-F: FILES
    case 4: return setRadioDate(c);     // Ctrl-D: DATE
    case 5: return setAlphaTag(c);      // Ctrl-E: ALPHA TAG
    case 12: return unlockMemory(c);    // Ctrl-L: MLC
    case 18: return recallMemory(c);    // Ctrl-R: RCL
    case 19: return storeInChannel(c);  // Ctrl-S: STOC
    case 21: return setRadioTime(c);    // Ctrl-U: UTC
    case 26: return eraseAll(c);        // Ctrl-Z
    default: return;
  }
}

void dispatchExtendedKey(Console& c, std::uint8_t scanCode) {
  if (const FixedCommand* cmd = find(kExtendedCommands, scanCode)) return run(c, *cmd);
  switch (scanCode) {
    case kAltT: return memoryTuneToggle(c);
    case kAltS: return storeInNextChannel(c);
    case kAltG: return globalLock(c);
    case scan::kF3: return splitKey(c);
    case scan::kF6: return receiveOffsetKey(c);
    case scan::kF7: return transmitOffsetKey(c);
    case kAltL: return lockMemory(c);
    case kAltM: return clearMemory(c);
    case scan::kIns: return setFrequency(c);
    default: return;  // any other extended key sends nothing
  }
}

}  // namespace paragon::console
