#pragma once
// The simulated PARAGON: a radio state that every command character changes in a way the next
// status dump shows. The program around it (sim_main.cc) puts it on a pseudo-terminal.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace paragon::sim {

enum class Mode : std::uint8_t {
  Tune = 0x01,
  Cw = 0x02,
  Usb = 0x04,
  Lsb = 0x08,
  Am = 0x10,
  Fm = 0x20,
  Rtty = 0x40
};
// The filter as the upper four bits of the dump's filter byte.
enum class Filter : std::uint8_t { F60 = 8, F24 = 4, F18 = 2, F050 = 1, F025 = 0 };
enum class Offset { None, Rx, Tx };

// The mode and filter as the memories file and the log name them ("USB", ".50").
const char* modeName(Mode m);
const char* filterName(Filter f);
enum class ClockDisplay { Tag, Date, Time };

// A frequency in units of 10 Hz: 14.250.00 MHz is 1425000.
using Frequency = std::int32_t;

struct VfoSetting {
  Frequency frequency = 1425000;
  Mode mode = Mode::Usb;
  Filter filter = Filter::F24;
};

struct Memory {
  bool used = false;
  VfoSetting setting;
  std::string tag = std::string(7, ' ');
  bool locked = false;
};

inline constexpr int kChannels = 62;
inline constexpr int kScratchPad = 62;
inline constexpr int kNoChannel = 63;

// The radio's clock: month, day and seconds of the day, running from an anchor in host time.
struct RadioClockReading {
  int month, day, hours, minutes, seconds;
};

class RadioModel {
 public:
  // `now` gives host seconds (any epoch, steady); `start` is the clock at that moment.
  RadioModel(std::function<double()> now, RadioClockReading start);

  // One byte from the line; returns what the radio answers (the dump for "\", else nothing).
  std::string receive(std::uint8_t byte);
  std::array<std::uint8_t, 30> dump() const;

  // For the simulator program and the tests.
  const Memory& memory(int channel) const { return memories_[static_cast<std::size_t>(channel)]; }
  void setMemory(int channel, const Memory& m) { memories_[static_cast<std::size_t>(channel)] = m; }
  const Memory& scratchPad() const { return pad_; }
  const VfoSetting& vfo(int index) const { return vfo_[static_cast<std::size_t>(index)]; }
  int activeVfo() const { return active_; }
  // What the radio receives on: the setting its display (and so its dump) shows.
  const VfoSetting& heard() const;
  int channelShown() const { return channelShown_; }
  bool dialLocked() const { return dialLock_; }
  bool memoryTune() const { return memoryTune_; }
  // No entry under way and no second function pending: the next key starts a command. A
  // recalled channel that waits for its follow-up key counts as a command done.
  bool idle() const {
    return (entry_ == Entry::None || entry_ == Entry::RecallFollow) && !xPrefix_;
  }
  RadioClockReading clock() const;
  // Counts changes of the memory channels, so the program knows when to save them.
  std::uint64_t memoryRevision() const { return memoryRevision_; }

  // A hand on the dial: tunes the active VFO by `delta`, as the tuning keys do; a locked
  // dial does not move.
  void turnDial(Frequency delta) { tune(delta); }

  // The memories as text, one line per used channel, and back.
  std::string memoriesText() const;
  // Throws std::invalid_argument naming the line that cannot be read.
  void loadMemoriesText(const std::string& text);

 private:
  enum class Entry {
    None,
    FrequencyDigits,
    RecallDigits,
    RecallFollow,
    StoreDigits,
    TagChars,
    TagChannel,
    ClockMonth,
    ClockDay,
    ClockTimeStart,
    ClockTimeDigits
  };

  void command(char c);
  void plainKey(char c);
  void secondFunction(char c);
  bool entryKey(char c);  // true when the key belonged to the entry in progress
  // The entries, one function a state; each is true when the key belonged to it.
  bool frequencyEntryKey(char c);
  bool channelEntryKey(char c);
  bool recalledChannelKey(char c);
  bool tagCharacterKey(char c);
  bool tagChannelKey(char c);
  bool dateEntryKey(char c);
  bool timeEntryStartKey(char c);
  bool timeDigitKey(char c);
  void endFrequencyEntry();
  // Takes one digit of a two-digit channel: the channel once both have come, kAwaitingDigit
  // after the first, kNotADigit (the entry ends) for any other key.
  static constexpr int kNotADigit = -2, kAwaitingDigit = -1;
  int channelDigit(char c);
  void recall(int channel);
  void store(int channel);
  void tune(Frequency delta);
  void bandStep(int direction);
  void stepMonth(int direction);
  void stepDay(int direction);
  void setTime(int hours, int minutes);
  VfoSetting& active() { return vfo_[static_cast<std::size_t>(active_)]; }
  Memory* channelMemory(int channel);
  void touchMemories() { ++memoryRevision_; }

  std::function<double()> now_;
  std::array<VfoSetting, 2> vfo_{};
  int active_ = 0;
  bool fast_ = false;
  int step_ = 0;
  bool split_ = false;
  Offset offset_ = Offset::None;
  bool offsetMinus_ = false;
  std::array<int, 4> offsetDigits_{0, 0, 6, 0};
  bool dialLock_ = false;
  bool memoryTune_ = false;
  std::array<Memory, kChannels> memories_{};
  Memory pad_{};
  int channelShown_ = kNoChannel;
  bool viewing_ = false;  // a recalled channel's setting is on the display
  int lastChannel_ = kNoChannel;
  ClockDisplay display_ = ClockDisplay::Tag;
  // The clock: the reading at `anchor_` host seconds.
  int clockMonth_, clockDay_;
  double clockSeconds_;
  double anchor_;

  Entry entry_ = Entry::None;
  bool xPrefix_ = false;
  std::string digits_;  // frequency, channel or time digits being entered
  bool pointSeen_ = false;
  std::string tag_;
  std::uint64_t memoryRevision_ = 0;
};

// The tag character that a command character enters (the inverse of the programs' letter
// table): a digit is itself, "G" a blank.
char tagCharacter(char command);

}  // namespace paragon::sim
