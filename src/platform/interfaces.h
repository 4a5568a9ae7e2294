#pragma once
// The small interfaces behind which every OS facility stands. The real implementations live
// beside this file; the tests replace each with a fake.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace paragon {

class Wakeup;

// Mirrors the screen model on the operator's terminal.
class Display {
 public:
  virtual ~Display() = default;
  // Sends what changed since the last call; called before every key wait and every pause.
  virtual void present(const TextScreen& screen) = 0;
  // The console's standard bell.
  virtual void bell() = 0;
};

// The DOS key stream: a plain key is its code 1 to 255; an extended key is 0 followed by its
// scan code.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next byte of the stream if one is waiting; never waits.
  virtual std::optional<std::uint8_t> poll() = 0;
  // The next byte of the stream, waiting for it (asleep, not spinning).
  virtual std::uint8_t read() = 0;
  // Takes an Esc key typed and not yet read, if there is one, and leaves every other key where
  // it is; never waits.
  virtual bool takeEscape() { return false; }
  // Sleeps until a key is typed (true), `wake` is raised or `seconds` have passed (below 0: no
  // limit); takes no key. A keyboard that cannot tell says true, and read() then waits.
  virtual bool waitForKey(double seconds, const Wakeup* wake) {
    (void)seconds;
    (void)wake;
    return true;
  }
};

struct Date {
  int year = 1980;
  int month = 1;
  int day = 1;
};

// The time of day in seconds since midnight, wrapping to 0 at midnight.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double secondsSinceMidnight() = 0;
  // Sleeps in the OS for about `seconds` (a fake advances its time instead).
  virtual void sleep(double seconds) = 0;
  virtual Date today() = 0;
};

inline constexpr double kTicksPerSecond = 18.2;

struct Tone {
  int frequency;  // hertz
  double ticks;   // clock ticks of 1/18.2 second
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Plays a group of tones back to back; the call lasts as long as the tones do.
  virtual void play(std::span<const Tone> tones) = 0;
  // The console's standard bell.
  virtual void bell() = 0;
};

// One serial line to the radio.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  virtual void write(std::string_view bytes) = 0;
  // The next byte that arrives within `timeoutSeconds`, or nothing.
  virtual std::optional<std::uint8_t> readByte(double timeoutSeconds) = 0;
  // Throws away whatever has arrived and not been read.
  virtual void discardInput() = 0;
  // What the line has to tell the operator once (the serial trace stopped), or nothing.
  virtual std::string takeNotice() { return {}; }
};

// Where printed tables go: a file, a device, or a command's standard input.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void write(std::string_view bytes) = 0;
  // Ends the print job; a command that failed raises its fault here.
  virtual void close() = 0;
  // Where the job goes, as the operator set it ("|lp", "/dev/usb/lp0"); empty when unknown.
  virtual std::string destination() const { return {}; }
};

using SerialOpener = std::function<std::unique_ptr<SerialPort>()>;
using PrinterOpener = std::function<std::unique_ptr<Printer>()>;

}  // namespace paragon
