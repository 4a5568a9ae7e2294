#pragma once
// The fake platform the unit tests run the real library on: virtual time, a scripted keyboard,
// a speaker that records its tones, a display that counts its refreshes.
#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "platform/key_decoder.h"
#include "screen/ui.h"

namespace paragon::testing {

class FakeClock : public Clock {
 public:
  double now = 36000.0;  // 10:00:00
  Date date{2026, 12, 21};
  double slept = 0;
  double secondsSinceMidnight() override { return now; }
  void sleep(double seconds) override {
    slept += seconds;
    now += seconds;
    while (now >= 86400.0) now -= 86400.0;
  }
  Date today() override { return date; }
};

// Not a std::exception: the programs' handlers, which catch every std::exception, must not
// take the end of a test's script for an error of the program.
struct ScriptExhausted {
  const char* what() const { return "the test typed no more keys"; }
};

// Runs `body` until it returns or the typed keys run out (the screen then shows the moment of
// the last wait); false when they ran out.
template <typename Body>
bool runScript(Body&& body) {
  try {
    body();
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

class FakeKeyboard : public Keyboard {
 public:
  std::deque<std::uint8_t> keys;
  // Where the cursor stood at each key wait.
  struct Wait {
    int row, column;
    bool visible;
    std::string screen;  // the whole screen as text at that moment (TextScreen::dump)
    // Whether the screen showed `text` at that wait.
    bool shows(std::string_view text) const { return screen.find(text) != std::string::npos; }
  };
  std::vector<Wait> waits;
  // Whether any wait so far showed `text`.
  bool everShowed(std::string_view text) const {
    for (const auto& w : waits)
      if (w.shows(text)) return true;
    return false;
  }
  const TextScreen* screen = nullptr;
  // Plain characters as they stand.
  FakeKeyboard& type(std::string_view text) {
    for (char c : text) keys.push_back(static_cast<std::uint8_t>(c));
    return *this;
  }
  FakeKeyboard& key(std::uint8_t code) {
    keys.push_back(code);
    return *this;
  }
  FakeKeyboard& extended(std::uint8_t scanCode) {
    keys.push_back(0);
    keys.push_back(scanCode);
    return *this;
  }
  // Whether keys queued by the test count as typed during a transfer, so that an Esc among
  // them stops it; off, they are all typed after.
  bool typedDuringTransfers = false;
  bool takeEscape() override { return typedDuringTransfers && takeEscapeKey(keys); }
  std::optional<std::uint8_t> poll() override {
    if (keys.empty()) return std::nullopt;
    return read();
  }
  // While no key is queued, the console's idle waits call this with the seconds they would
  // sleep and the wakeup they would wake on (a test advances the clock, or plays a network
  // client); without it, a wait with no key queued goes on to read(), as a blocking one does.
  std::function<void(double seconds, const Wakeup* wake)> idle;
  // Called at each read, before the key is taken.
  std::function<void()> beforeRead;
  bool waitForKey(double seconds, const Wakeup* wake) override {
    if (!keys.empty() || !idle) return true;
    idle(seconds, wake);
    return !keys.empty();
  }
  std::uint8_t read() override {
    if (beforeRead) beforeRead();
    if (screen)
      waits.push_back(
          {screen->cursorRow(), screen->cursorColumn(), screen->cursorVisible(), screen->dump()});
    if (keys.empty()) throw ScriptExhausted();
    const auto k = keys.front();
    keys.pop_front();
    return k;
  }
};

class FakeSpeaker : public Speaker {
 public:
  std::vector<std::vector<Tone>> groups;
  int bells = 0;
  void play(std::span<const Tone> tones) override {
    groups.emplace_back(tones.begin(), tones.end());
  }
  void bell() override { ++bells; }
  // How many times a group started with this frequency (100 Hz: the console's error tone).
  int count(int frequency) const {
    int n = 0;
    for (const auto& g : groups) n += !g.empty() && g.front().frequency == frequency;
    return n;
  }
};

class FakeDisplay : public Display {
 public:
  int presents = 0;
  int bells = 0;
  // The cursor as the last refresh showed it (where a key wait waits).
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = false;
  void present(const TextScreen& s) override {
    ++presents;
    cursorRow = s.cursorRow();
    cursorColumn = s.cursorColumn();
    cursorVisible = s.cursorVisible();
  }
  void bell() override { ++bells; }
};

// A serial line that records what is sent (with the virtual time) and answers from a queue,
// or from a radio function (the simulator's model in-process).
class FakeSerialPort : public SerialPort {
 public:
  explicit FakeSerialPort(FakeClock& clock) : clock_(clock) {}
  struct Sent {
    double time;
    std::string bytes;
  };
  std::vector<Sent> sent;
  std::deque<std::uint8_t> incoming;
  std::function<std::string(std::uint8_t)> radio;
  int discards = 0;

  void write(std::string_view bytes) override {
    sent.push_back({clock_.now, std::string(bytes)});
    if (radio)
      for (unsigned char b : bytes)
        for (unsigned char r : radio(b)) incoming.push_back(r);
  }
  std::optional<std::uint8_t> readByte(double timeoutSeconds) override {
    if (incoming.empty()) {
      clock_.sleep(timeoutSeconds);
      return std::nullopt;
    }
    const auto b = incoming.front();
    incoming.pop_front();
    return b;
  }
  void discardInput() override {
    ++discards;
    incoming.clear();
  }
  // Everything sent, back to back.
  std::string all() const {
    std::string out;
    for (const auto& s : sent) out += s.bytes;
    return out;
  }
  // The command characters sent, without their carriage returns.
  std::string commands() const {
    std::string out;
    for (char c : all())
      if (c != '\r') out.push_back(c);
    return out;
  }

 private:
  FakeClock& clock_;
};

// A whole fake platform and a Ui over it for one program form.
struct FakeUi {
  explicit FakeUi(const ProgramForm& form) : ui{screen, display, keyboard, clock, speaker, form} {
    keyboard.screen = &screen;
  }
  TextScreen screen;
  FakeDisplay display;
  FakeKeyboard keyboard;
  FakeClock clock;
  FakeSpeaker speaker;
  Ui ui;

  std::string row(int r) const { return screen.rowText(r); }
  // The UTF-8 text of `length` cells from (r, c).
  std::string at(int r, int c, int length) const;
};

}  // namespace paragon::testing
