#include "sim/radio_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace paragon::sim {
namespace {

// Which letter each command character enters in a tag, A to Z.
constexpr std::string_view kLetterCommands = "LMNOPQRSTUVHIB>C?D;E<:FAKJ";

constexpr Frequency kLowest = 10000;                            // 0.1 MHz
constexpr Frequency kHighest = 2999999;                         // 29.999.99 MHz
constexpr std::array<Frequency, 5> kSteps = {1, 2, 5, 10, 50};  // 10 to 500 Hz
// The lower edges of the amateur bands, for band up and band down.
constexpr std::array<Frequency, 9> kBands = {180000,  350000,  700000,  1010000, 1400000,
                                             1806800, 2100000, 2489000, 2800000};
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::uint8_t bcd(int value) { return static_cast<std::uint8_t>((value / 10) * 16 + value % 10); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<Mode> modeKey(char c) {
  switch (c) {
    case 'Q': return Mode::Tune;
    case 'P': return Mode::Cw;
    case 'O': return Mode::Usb;
    case 'N': return Mode::Lsb;
    case 'M': return Mode::Am;
    case 'L': return Mode::Fm;
    default: return std::nullopt;
  }
}

std::optional<Filter> filterKey(char c) {
  switch (c) {
    case 'R': return Filter::F60;
    case 'S': return Filter::F24;
    case 'T': return Filter::F18;
    case 'U': return Filter::F050;
    case 'V': return Filter::F025;
    default: return std::nullopt;
  }
}

}  // namespace

const char* modeName(Mode m) {
  switch (m) {
    case Mode::Tune: return "TUNE";
    case Mode::Cw: return "CW";
    case Mode::Usb: return "USB";
    case Mode::Lsb: return "LSB";
    case Mode::Am: return "AM";
    case Mode::Fm: return "FM";
    case Mode::Rtty: return "RTTY";
  }
  return "USB";
}

const char* filterName(Filter f) {
  switch (f) {
    case Filter::F60: return "6.0";
    case Filter::F24: return "2.4";
    case Filter::F18: return "1.8";
    case Filter::F050: return ".50";
    case Filter::F025: return ".25";
  }
  return "2.4";
}

char tagCharacter(char command) {
  if (isDigit(command)) return command;
  const auto i = kLetterCommands.find(command);
  if (i == std::string_view::npos) return ' ';  // "G", and anything else, is a blank
  return static_cast<char>('A' + i);
}

RadioModel::RadioModel(std::function<double()> now, RadioClockReading start)
    : now_(std::move(now)),
      clockMonth_(start.month),
      clockDay_(start.day),
      clockSeconds_(start.hours * 3600.0 + start.minutes * 60.0 + start.seconds),
      anchor_(now_()) {
  vfo_[0] = VfoSetting{1425000, Mode::Usb, Filter::F24};
  vfo_[1] = VfoSetting{715000, Mode::Lsb, Filter::F24};
}

RadioClockReading RadioModel::clock() const {
  double seconds = clockSeconds_ + (now_() - anchor_);
  int month = clockMonth_;
  int day = clockDay_;
  while (seconds >= 86400) {
    seconds -= 86400;
    if (++day > kMonthDays[static_cast<std::size_t>(month - 1)]) {
      day = 1;
      month = month % 12 + 1;
    }
  }
  const int s = static_cast<int>(seconds);
  return {month, day, s / 3600, (s / 60) % 60, s % 60};
}

std::string RadioModel::receive(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  if (c == '\r' || c == '\n') return {};  // line ends; an empty line does nothing
  if (c == '\\') {
    const auto d = dump();
    return std::string(d.begin(), d.end());
  }
  command(c);
  return {};
}

void RadioModel::command(char c) {
  if (c == '=') {  // clear: abandon any entry and the second-function prefix
    entry_ = Entry::None;
    xPrefix_ = false;
    return;
  }
  if (entryKey(c)) return;
  if (xPrefix_) {
    xPrefix_ = false;
    secondFunction(c);
    return;
  }
  plainKey(c);
}

bool RadioModel::entryKey(char c) {
  switch (entry_) {
    case Entry::None: return false;
    case Entry::FrequencyDigits: return frequencyEntryKey(c);
    case Entry::RecallDigits:
    case Entry::StoreDigits: return channelEntryKey(c);
    case Entry::RecallFollow: return recalledChannelKey(c);
    case Entry::TagChars: return tagCharacterKey(c);
    case Entry::TagChannel: return tagChannelKey(c);
    case Entry::ClockMonth:
    case Entry::ClockDay: return dateEntryKey(c);
    case Entry::ClockTimeStart: return timeEntryStartKey(c);
    case Entry::ClockTimeDigits: return timeDigitKey(c);
  }
  return false;
}

// The digits of a frequency: two before the point ("W"), up to seven in all; "@" ends it.
bool RadioModel::frequencyEntryKey(char c) {
  if (isDigit(c)) {
    if (digits_.size() < (pointSeen_ ? 7u : 2u)) digits_.push_back(c);
    return true;
  }
  if (c == 'W') {
    if (!pointSeen_) {
      pointSeen_ = true;
      digits_.insert(0, 2 - digits_.size(), '0');
    }
    return true;
  }
  if (c == '@') {
    endFrequencyEntry();
    return true;
  }
  if (modeKey(c) || filterKey(c)) {
    endFrequencyEntry();
    return false;  // the key acts as well
  }
  entry_ = Entry::None;  // any other key abandons the entry and acts as usual
  return false;
}

// The two digits of a channel to recall (":") or store in ("<"), or the key that names
// the last channel, the scratch pad or the lowest empty channel.
bool RadioModel::channelEntryKey(char c) {
  const bool recalling = entry_ == Entry::RecallDigits;
  if (digits_.empty() && (c == '@' || c == (recalling ? ':' : '<'))) {
    entry_ = Entry::None;
    if (recalling) {
      recall(c == '@' ? lastChannel_ : kScratchPad);
    } else if (c == '<') {
      store(kScratchPad);
    } else {
      for (int ch = 0; ch < kChannels; ++ch)
        if (!memories_[static_cast<std::size_t>(ch)].used) {
          store(ch);
          break;
        }
    }
    return true;
  }
  const int ch = channelDigit(c);
  if (ch == kNotADigit) return false;
  if (ch >= 0 && ch < kChannels) {
    if (recalling)
      recall(ch);
    else
      store(ch);
  }
  return true;
}

// A channel recalled and shown: ";" takes it, "D" locks it, "X" "D" clears it.
bool RadioModel::recalledChannelKey(char c) {
  Memory* m = channelMemory(channelShown_);
  if (xPrefix_) {
    xPrefix_ = false;
    entry_ = Entry::None;
    if (c == 'D' && m && m->used && !m->locked && channelShown_ < kChannels) {
      *m = Memory{};
      touchMemories();
      channelShown_ = kNoChannel;
      viewing_ = false;
      return true;
    }
    if (c == 'D') return true;
    secondFunction(c);
    return true;
  }
  if (c == ';') {
    entry_ = Entry::None;
    if (m && m->used) {
      active() = m->setting;
      if (m->locked) {
        m->locked = false;
        touchMemories();
      }
    }
    viewing_ = false;
    return true;
  }
  if (c == 'D') {
    entry_ = Entry::None;
    if (m && m->used && !m->locked) {
      m->locked = true;
      touchMemories();
    }
    return true;
  }
  if (c == 'X') {
    xPrefix_ = true;
    return true;
  }
  entry_ = Entry::None;
  viewing_ = false;
  return false;
}

// The seven characters of a tag; then the channel it goes to, when none is shown.
bool RadioModel::tagCharacterKey(char c) {
  tag_.push_back(tagCharacter(c));
  if (tag_.size() == 7) {
    if (channelShown_ != kNoChannel) {
      entry_ = Entry::None;
      if (Memory* m = channelMemory(channelShown_); m && m->used) {
        m->tag = tag_;
        touchMemories();
      }
    } else {
      entry_ = Entry::TagChannel;
      digits_.clear();
    }
  }
  return true;
}

// The channel a tag goes to, when none was shown.
bool RadioModel::tagChannelKey(char c) {
  const int ch = channelDigit(c);
  if (ch == kNotADigit) return false;
  if (ch >= 0 && ch < kChannels && memories_[static_cast<std::size_t>(ch)].used) {
    memories_[static_cast<std::size_t>(ch)].tag = tag_;
    touchMemories();
  }
  return true;
}

// The month, then the day: "Z" and "Y" step them, "@" goes on to the next.
bool RadioModel::dateEntryKey(char c) {
  if (c == 'Z' || c == 'Y') {
    const int direction = c == 'Z' ? 1 : -1;
    if (entry_ == Entry::ClockMonth)
      stepMonth(direction);
    else
      stepDay(direction);
  } else if (c == '@') {
    entry_ = entry_ == Entry::ClockMonth ? Entry::ClockDay : Entry::None;
  }
  return true;
}

// The time entry starts with a second ";".
bool RadioModel::timeEntryStartKey(char c) {
  if (c == ';') {
    entry_ = Entry::ClockTimeDigits;
    digits_.clear();
  }
  return true;
}

// The four digits of the time: hours and minutes.
bool RadioModel::timeDigitKey(char c) {
  if (isDigit(c)) {
    digits_.push_back(c);
    if (digits_.size() == 4) {
      entry_ = Entry::None;
      setTime(std::stoi(digits_.substr(0, 2)), std::stoi(digits_.substr(2, 2)));
    }
  }
  return true;
}

int RadioModel::channelDigit(char c) {
  if (!isDigit(c)) {
    entry_ = Entry::None;  // the entry is abandoned and the key acts as usual
    return kNotADigit;
  }
  digits_.push_back(c);
  if (digits_.size() < 2) return kAwaitingDigit;
  entry_ = Entry::None;
  return std::stoi(digits_);
}

void RadioModel::endFrequencyEntry() {
  entry_ = Entry::None;
  if (!pointSeen_) digits_.insert(0, 2 - std::min<std::size_t>(2, digits_.size()), '0');
  std::string all = digits_.substr(0, 2);
  std::string rest = pointSeen_ ? digits_.substr(2) : std::string();
  rest.resize(5, '0');
  const Frequency f = std::stoi(all + rest);
  if (f >= kLowest && f <= kHighest) {
    active().frequency = f;
    viewing_ = false;
  }
}

Memory* RadioModel::channelMemory(int channel) {
  if (channel >= 0 && channel < kChannels) return &memories_[static_cast<std::size_t>(channel)];
  if (channel == kScratchPad) return &pad_;
  return nullptr;
}

void RadioModel::recall(int channel) {
  Memory* m = channelMemory(channel);
  if (!m || !m->used) {
    channelShown_ = kNoChannel;
    viewing_ = false;
    return;
  }
  channelShown_ = channel;
  lastChannel_ = channel;
  viewing_ = true;
  entry_ = Entry::RecallFollow;
}

void RadioModel::store(int channel) {
  Memory* m = channelMemory(channel);
  if (!m || m->locked) return;
  if (!m->used) m->tag = std::string(7, ' ');
  m->used = true;
  m->setting = active();
  channelShown_ = channel;
  lastChannel_ = channel;
  viewing_ = false;
  touchMemories();
}

void RadioModel::tune(Frequency delta) {
  if (dialLock_) return;
  active().frequency = std::clamp(active().frequency + delta, kLowest, kHighest);
  viewing_ = false;
}

void RadioModel::bandStep(int direction) {
  Frequency& f = active().frequency;
  if (direction > 0) {
    for (Frequency b : kBands)
      if (b > f) {
        f = b;
        break;
      }
  } else {
    for (auto it = kBands.rbegin(); it != kBands.rend(); ++it)
      if (*it < f) {
        f = *it;
        break;
      }
  }
  viewing_ = false;
}

void RadioModel::secondFunction(char c) {
  switch (c) {
    case 'P': active().mode = Mode::Rtty; break;
    case 'Z': bandStep(1); break;
    case 'Y': bandStep(-1); break;
    case '<':
      for (auto& m : memories_) m.locked = m.used;
      touchMemories();
      break;
    case ':':
      for (auto& m : memories_) m.locked = false;
      touchMemories();
      break;
    case ';':
      if (display_ == ClockDisplay::Date) entry_ = Entry::ClockMonth;
      if (display_ == ClockDisplay::Time) entry_ = Entry::ClockTimeStart;
      break;
    default: break;  // any other key cancels the prefix and does nothing
  }
}

void RadioModel::plainKey(char c) {
  if (auto m = modeKey(c)) {
    active().mode = *m;
    return;
  }
  if (auto f = filterKey(c)) {
    active().filter = *f;
    return;
  }
  if (isDigit(c) || c == 'W') {
    entry_ = Entry::FrequencyDigits;
    digits_.clear();
    pointSeen_ = false;
    entryKey(c);
    return;
  }
  switch (c) {
    case 'X': xPrefix_ = true; break;
    case 'G': fast_ = !fast_; break;
    case '[': tune(kSteps[static_cast<std::size_t>(step_)]); break;
    case ']': tune(-kSteps[static_cast<std::size_t>(step_)]); break;
    case 'Z': tune(100); break;
    case 'Y': tune(-100); break;
    case 'F':
      active_ = 1 - active_;
      viewing_ = false;
      break;
    case 'E': vfo_[static_cast<std::size_t>(1 - active_)] = active(); break;
    case 'C': dialLock_ = !dialLock_; break;
    case 'A': memoryTune_ = !memoryTune_; break;
    case 'B':
      display_ = display_ == ClockDisplay::Tag    ? ClockDisplay::Date
                 : display_ == ClockDisplay::Date ? ClockDisplay::Time
                                                  : ClockDisplay::Tag;
      break;
    case 'J':
      if (offset_ != Offset::None)
        offset_ = Offset::None;
      else
        split_ = !split_;
      break;
    case 'H': offset_ = offset_ == Offset::Rx ? Offset::None : Offset::Rx; break;
    case 'I': offset_ = offset_ == Offset::Tx ? Offset::None : Offset::Tx; break;
    case ':':
      entry_ = Entry::RecallDigits;
      digits_.clear();
      break;
    case '<':
      entry_ = Entry::StoreDigits;
      digits_.clear();
      break;
    case '@':
      if (display_ == ClockDisplay::Tag) {
        entry_ = Entry::TagChars;
        tag_.clear();
      }
      break;
    default: break;  // ">" voice, "?" spot, and characters the radio does not know
  }
}

void RadioModel::stepMonth(int direction) {
  clockMonth_ = (clockMonth_ - 1 + direction + 12) % 12 + 1;
  clockDay_ = std::min(clockDay_, kMonthDays[static_cast<std::size_t>(clockMonth_ - 1)]);
}

void RadioModel::stepDay(int direction) {
  const int days = kMonthDays[static_cast<std::size_t>(clockMonth_ - 1)];
  clockDay_ = (clockDay_ - 1 + direction + days) % days + 1;
}

void RadioModel::setTime(int hours, int minutes) {
  if (hours > 23 || minutes > 59) return;
  const RadioClockReading r = clock();
  clockMonth_ = r.month;
  clockDay_ = r.day;
  clockSeconds_ = hours * 3600.0 + minutes * 60.0;
  anchor_ = now_();
}

const VfoSetting& RadioModel::heard() const {
  const Memory* shown = nullptr;
  if (channelShown_ >= 0 && channelShown_ < kChannels)
    shown = &memories_[static_cast<std::size_t>(channelShown_)];
  if (channelShown_ == kScratchPad) shown = &pad_;
  return viewing_ && shown ? shown->setting : vfo_[static_cast<std::size_t>(active_)];
}

std::array<std::uint8_t, 30> RadioModel::dump() const {
  std::array<std::uint8_t, 30> d{};
  const Memory* shown = nullptr;
  if (channelShown_ >= 0 && channelShown_ < kChannels)
    shown = &memories_[static_cast<std::size_t>(channelShown_)];
  if (channelShown_ == kScratchPad) shown = &pad_;
  const VfoSetting& v = heard();
  Frequency f = v.frequency;
  for (int i = 6; i >= 0; --i) {
    d[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(f % 10);
    f /= 10;
  }
  d[7] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(v.mode) | (fast_ ? 0x80 : 0));
  d[8] = static_cast<std::uint8_t>((static_cast<int>(v.filter) << 4) |
                                   (offset_ == Offset::Tx ? 2 : 0));
  const int upper = (offset_ != Offset::None ? 2 : 0) | (display_ == ClockDisplay::Time ? 4 : 0) |
                    (display_ == ClockDisplay::Date ? 8 : 0);
  const int lower = (active_ == 0 ? 8 : 4) | (split_ ? 2 : 0);
  d[9] = static_cast<std::uint8_t>(upper << 4 | lower);
  d[10] = 0;
  d[11] = bcd(channelShown_);
  d[12] = static_cast<std::uint8_t>(step_);
  d[13] = offsetMinus_ ? 2 : 0;
  for (int i = 0; i < 4; ++i)
    d[14 + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(offsetDigits_[static_cast<std::size_t>(i)]);
  const std::string tag =
      shown && shown->used && channelShown_ < kChannels ? shown->tag : std::string(7, ' ');
  for (int i = 0; i < 7; ++i)
    d[18 + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(tag[static_cast<std::size_t>(i)]);
  const RadioClockReading r = clock();
  d[25] = bcd(r.month);
  d[26] = bcd(r.day);
  d[27] = bcd(r.hours);
  d[28] = bcd(r.minutes);
  d[29] = bcd(r.seconds);
  return d;
}

std::string RadioModel::memoriesText() const {
  std::string out = "# PARAGON simulator memories: channel frequency mode filter lock \"tag\"\n";
  for (int ch = 0; ch < kChannels; ++ch) {
    const Memory& m = memories_[static_cast<std::size_t>(ch)];
    if (!m.used) continue;
    char line[96];
    const Frequency f = m.setting.frequency;
    std::snprintf(line, sizeof line, "%02d %02d.%03d.%02d %-4s %s %s \"%s\"\n", ch, f / 100000,
                  (f / 100) % 1000, f % 100, modeName(m.setting.mode), filterName(m.setting.filter),
                  m.locked ? "locked" : "free", m.tag.c_str());
    out += line;
  }
  return out;
}

void RadioModel::loadMemoriesText(const std::string& text) {
  std::array<Memory, kChannels> loaded{};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto bad = [&] {
      return std::invalid_argument("line " + std::to_string(number) + ": " + line);
    };
    int ch = 0, mhz = 0, khz = 0, hz = 0;
    char mode[8] = {}, filter[8] = {}, lock[8] = {};
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%d %d.%d.%d %7s %7s %7s %n", &ch, &mhz, &khz, &hz, mode, filter,
                    lock, &consumed) != 7 ||
        ch < 0 || ch >= kChannels)
      throw bad();
    const auto open = line.find('"', static_cast<std::size_t>(consumed > 0 ? consumed - 1 : 0));
    const auto close = line.rfind('"');
    if (open == std::string::npos || close == open) throw bad();
    Memory m;
    m.used = true;
    m.setting.frequency = mhz * 100000 + khz * 100 + hz;
    m.tag = line.substr(open + 1, close - open - 1);
    m.tag.resize(7, ' ');
    m.locked = std::string_view(lock) == "locked";
    bool modeOk = false, filterOk = false;
    for (Mode md : {Mode::Tune, Mode::Cw, Mode::Usb, Mode::Lsb, Mode::Am, Mode::Fm, Mode::Rtty})
      if (std::string_view(mode) == modeName(md)) m.setting.mode = md, modeOk = true;
    for (Filter fl : {Filter::F60, Filter::F24, Filter::F18, Filter::F050, Filter::F025})
      if (std::string_view(filter) == filterName(fl)) m.setting.filter = fl, filterOk = true;
    if (!modeOk || !filterOk) throw bad();
    loaded[static_cast<std::size_t>(ch)] = m;
  }
  memories_ = loaded;
  touchMemories();
}

}  // namespace paragon::sim
