#include "console/console_keys.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "console/console_layout.h"
#include "console/file_menu.h"
#include "console/front_panel.h"
#include "console/memory_commands.h"
#include "console/radio_dialogs.h"
#include "console/torvek_form.h"
#include "foundations/field_text.h"
#include "memfile/radio_values.h"
#include "network/idle_service.h"
#include "network/radio_servers.h"
#include "platform/fault.h"
#include "platform/key_decoder.h"
#include "radio/band_plan.h"
#include "radio/rig_service.h"
#include "screen/screen_ops.h"

namespace paragon::console {
namespace {

enum class After { Nothing, FastDelay, VoiceDelay };

void pauseFast(Console& c) { waitSeconds(c.ui, c.settings.fastDelay); }

void lockToggle(Console& c) {
  Ui& ui = c.ui;
  if (c.flags.memoryTune) {
    errorTone(ui);
    printAtPlace(ui, kPrompt, "PARAGON in memory tune mode.");
    clearToPromptEnd(ui);
    waitSeconds(ui, kPromptMessageSeconds);
    return;
  }
  sendKey(c.link, 'C');
  c.flags.lockMarked = !c.flags.lockMarked;
  if (c.flags.lockMarked) {
    setColours(ui, kMark);
    printAt(ui, kLockMark, "*");
    setColours(ui, kPanelText);
  } else {
    setColours(ui, kPanelText);
    printAt(ui, kLockMark, " ");
  }
}

void memoryTuneToggle(Console& c) {
  Ui& ui = c.ui;
  if (c.flags.lockMarked) {
    sendKey(c.link, 'C');
    c.flags.lockMarked = false;
    printAt(ui, kLockMark, " ");
  }
  if (!c.flags.memoryTune) {
    c.flags.memoryTune = true;
    setColours(ui, kMark);
    printAt(ui, kMemoryTuneMark, "*");
    setColours(ui, kPanelText);
    printAt(ui, kTuneArrows, std::string{'\x18', '\x19'});  // ↑↓ in code page 437
  } else {
    c.flags.memoryTune = false;
    printAt(ui, kMemoryTuneMark, " ");
    printAt(ui, kTuneArrows, "  ");
  }
  sendRaw(c.link, 'A');
}

void exitPrompt(Console& c) {
  errorTone(c.ui);
  const char answer =
      c.settings.verifyOn() ? askKeyAt(c.ui, kPrompt, true, "Exit program Y/N?", "YyNn") : 'Y';
  if (answer == 'Y') c.flags.quitRequested = true;
}

void eraseAll(Console& c) { eraseAllMemories(c, panelView(c), true); }

constexpr int kServingRow = 23;
constexpr int kBandWarningRow = 22;

// Until a key is typed: the panel follows the radio, and the network's sets are carried out,
// the cursor going back to the prompt after each redraw.
void waitAtPrompt(Console& c) {
  TextScreen& screen = c.ui.screen;
  const auto redraw = [&c, &screen] {
    const int row = screen.cursorRow(), column = screen.cursorColumn();
    const bool visible = screen.cursorVisible();
    refreshPanel(c);
    screen.moveCursor(row, column);
    screen.showCursor(visible);
  };
  // A poll nobody asked for meets a silent radio quietly: one notice, no error box and no
  // tones while nobody types; the next dump that arrives takes the notice away. A command the
  // operator gives still meets the device error.
  const auto poll = [&c, &redraw] {
    try {
      redraw();
      if (std::exchange(c.flags.radioSilent, false)) takeNoticeAway(c.ui);
    } catch (const Fault& f) {
      if (f.code() != errc::kDeviceTimeout) throw;
      if (std::exchange(c.flags.radioSilent, true)) return;
      showNotice(c.ui, "the radio is not answering since " +
                           timeOfDay(c.ui.clock.secondsSinceMidnight()) +
                           "; the panel shows its last state");
    }
  };
  // While it serves, the last row of the message area says so and counts the clients, so that
  // the operator knows why the radio moves; the row is put back as it was when a key comes.
  std::optional<RowShown> serving;
  std::string servingShown;
  const auto showServing = [&c, &serving, &servingShown] {
    if (!c.servers) return;
    const std::string text = c.servers->servingText();
    if (serving && text == servingShown) return;
    serving.reset();
    serving.emplace(c.ui, kServingRow, 1, text);
    servingShown = text;
  };
  // Asked for, the row above it gives the band plan's advice on where the radio is (never a lock),
  // and is put back as it was when the advice is over or a key comes.
  std::optional<RowShown> banded;
  std::string bandShown;
  const auto showBand = [&c, &banded, &bandShown] {
    if (c.bandWarningRegion == 0) return;
    const DecodedStatus& s = c.status;
    const std::string text = s.frequency == 0 ? ""
                                              : bandWarning(c.bandWarningRegion, frequencyHz(s),
                                                            s.mode && !s.tuning ? s.mode->csv : "");
    if (text == bandShown) return;
    banded.reset();
    if (!text.empty()) banded.emplace(c.ui, kBandWarningRow, 1, text.substr(0, kColumns));
    bandShown = text;
  };
  serveWhileIdle(c, {c.rig, c.pollSeconds, redraw, poll, nullptr, 0},
                 [&c, &showServing, &showBand](double seconds, const Wakeup* wake) {
                   showServing();
                   showBand();
                   // The count is looked at once a second.
                   if (c.rig && (seconds < 0 || seconds > 1)) seconds = 1;
                   return c.ui.keyboard.waitForKey(seconds, wake);
                 });
}

// What a console key does: sends a fixed sequence (its characters with fastDelay between them,
// then the pause named here), or runs its handler.
struct ConsoleKey {
  int key;  // the character (letters in capitals), or the scan code of an extended key
  std::string_view sequence;
  void (*handler)(Console&) = nullptr;
  After after = After::Nothing;
};

// The plain and control keys that end the key reader, in the order of commandKeys().
constexpr std::array<ConsoleKey, 27> kPlainKeys = {{
    {'T', "Q"},
    {'C', panelModeKeys('C')},
    {'U', panelModeKeys('U')},
    {'L', panelModeKeys('L')},
    {'A', panelModeKeys('A')},
    {'F', panelModeKeys('F')},
    {'R', panelModeKeys('R')},
    {'Q', {}, exitPrompt},
    {'1', panelFilterKeys('1')},
    {'2', panelFilterKeys('2')},
    {'3', panelFilterKeys('3')},
    {'4', panelFilterKeys('4')},
    {'5', panelFilterKeys('5')},
    {'6', ">", nullptr, After::VoiceDelay},
    {'7', {}, lockToggle},
    {ctrl('C'), ":@"},                // RCLM
    {ctrl('D'), {}, setRadioDate},    // DATE
    {ctrl('E'), {}, setAlphaTag},     // ALPHA TAG
    {ctrl('F'), {}, fileMenu},        // FILES
    {ctrl('G'), {}, globalUnlock},    // GLC
    {ctrl('L'), {}, unlockMemory},    // MLC
    {ctrl('P'), "::"},                // SPRC
    {ctrl('R'), {}, recallMemory},    // RCL
    {ctrl('S'), {}, storeInChannel},  // STOC
    {ctrl('U'), {}, setRadioTime},    // UTC
    {ctrl('Y'), "B"},                 // DISP
    {ctrl('Z'), {}, eraseAll},
}};

// The extended keys, carried out inside the key reader; any other sends nothing.
constexpr std::array<ConsoleKey, 21> kExtendedKeys = {{
    {alt('P'), "<<"},  // SPAD
    {alt('T'), {}, memoryTuneToggle},
    {alt('S'), {}, storeInNextChannel},
    {alt('G'), {}, globalLock},
    {alt('L'), {}, lockMemory},
    {alt('M'), {}, clearMemory},
    {scan::kF1, "F"},
    {scan::kF2, "E"},
    {scan::kF3, {}, splitKey},
    {scan::kF4, "G"},
    {scan::kF5, "?"},
    {scan::kF6, {}, receiveOffsetKey},
    {scan::kF7, {}, transmitOffsetKey},
    {scan::kHome, "="},
    {scan::kUp, "["},
    {scan::kDown, "]"},
    {scan::kLeft, "Y"},
    {scan::kRight, "Z"},
    {scan::kPgUp, "XZ", nullptr, After::FastDelay},
    {scan::kPgDn, "XY", nullptr, After::FastDelay},
    {scan::kIns, {}, setFrequency},
}};

template <std::size_t N>
void carryOut(Console& c, const std::array<ConsoleKey, N>& table, int key) {
  for (const ConsoleKey& k : table) {
    if (k.key != key) continue;
    if (k.handler) return k.handler(c);
    sendSequence(c.link, k.sequence);
    if (k.after == After::FastDelay) pauseFast(c);
    if (k.after == After::VoiceDelay) waitSeconds(c.ui, c.settings.voiceDelay);
    return;
  }
}

}  // namespace

const std::string& commandKeys() {
  static const std::string keys = [] {
    std::string k;
    for (const ConsoleKey& key : kPlainKeys) {
      k.push_back(static_cast<char>(key.key));
      if (key.key >= 'A' && key.key <= 'Z') k.push_back(static_cast<char>(key.key - 'A' + 'a'));
    }
    return k;
  }();
  return keys;
}

void showSelectPrompt(Console& c) { paragon::showSelectPrompt(c.ui); }

char readConsoleKey(Console& c) {
  Ui& ui = c.ui;
  const auto placeCursor = [&] {
    moveCursor(ui, {kPromptCursor.row, kPromptTyped});
    ui.screen.showCursor(true);
    clearToPromptEnd(ui);
    moveCursor(ui, kPromptCursor);
    ui.screen.showCursor(true);
  };
  placeCursor();
  for (;;) {
    ui.present();
    waitAtPrompt(c);
    auto key = static_cast<char>(readKey(ui));
    if (key == 0) {
      dispatchExtendedKey(c, readKey(ui));
      showSelectPrompt(c);
      pauseFast(c);
      refreshPanel(c);
      continue;
    }
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    if (commandKeys().find(key) != std::string::npos) return key;
  }
}

void dispatchKey(Console& c, char key) { carryOut(c, kPlainKeys, key); }

void dispatchExtendedKey(Console& c, std::uint8_t scanCode) {
  carryOut(c, kExtendedKeys, scanCode);
}

}  // namespace paragon::console
