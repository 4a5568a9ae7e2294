// paragon-sim: a simulated PARAGON transceiver on a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sim/audio_out.h"
#include "sim/command_log.h"
#include "sim/pty_line.h"
#include "sim/radio_model.h"

#ifndef PARAGON_VERSION
#define PARAGON_VERSION "unknown"
#endif

namespace {

using paragon::sim::PtyLine;
using paragon::sim::RadioModel;

volatile sig_atomic_t stopRequested = 0;
extern "C" void onStop(int) { stopRequested = 1; }

constexpr const char* kHelp = R"(Usage: paragon-sim [OPTIONS]

A simulated PARAGON HF transceiver on a pseudo-terminal. It prints the path of the line on its
first line of output; point a program at it with PARAGON_PORT, for example
  PARAGON_PORT=/tmp/paragon-link torvek

Options:
  --link PATH       also make PATH a symbolic link to the line
  --memories FILE   load the 62 memory channels from FILE, and save them there whenever
                    they change (written atomically). One line per used channel:
                      CH MM.KKK.HH MODE FILTER free|locked "TAG"
                    CH 00 to 61; the frequency in MHz, kHz and tens of Hz (14.230.00);
                    MODE CW, USB, LSB, AM, FM or RTTY; FILTER 6.0, 2.4, 1.8, .50 or .25;
                    the tag seven characters in quotes. Lines starting with # are
                    remarks; channels not listed are empty. Example:
                      15 14.074.00 USB  2.4 free   "FT8 20 "
  --line-rate BAUD  take every byte at the pace of a real line (10 bits a byte; at 1200
                    the 30 bytes of the status dump take 250 ms); 0, the default, is
                    as fast as the line allows
  --key-time S      a key line that arrives less than S seconds after the last key is lost
                    (never reaches the radio), as a radio still busy with a key loses the
                    next; status requests are always answered. The log marks such a line
                    with how soon it came: (lost: 0.031 s after the last). 0, the default,
                    loses nothing
  --log FILE        one line per command received, with the time, its keys and what it
                    did: "O  mode USB", "1 4 W 2 3 0 0  frequency 14.230.00"
  --control FIFO    make FIFO a named pipe that takes fault commands, one per line:
                      silent   stop answering status requests (radio switched off)
                      short    answer with 20 of the 30 bytes
                      garbage  answer with 30 random bytes
                      drop     drop the line (as an unplugged adapter does); a fresh line
                               comes up under the same --link at once
                      normal   answer normally again
                      dial HZ  turn the dial by HZ hertz, + or -, in tens
                               (a hand at the radio: "dial +1000", "dial -50")
                      lose N   lose the next N command lines, as a bad line loses
                               keys: they never reach the radio (status requests
                               are still answered); the log marks each one lost
                      lose every K
                               lose one command line in K, until "normal"
                      unplug audio
                               close --audio's FIFO and keep it closed (its reader
                               sees the end, as of a USB sound card pulled out)
                      plug audio
                               write --audio's FIFO again
  --audio PATH      write the receive audio the radio would give to PATH as it plays: raw
                    signed 16-bit little-endian mono PCM at 48 kHz, 10 ms at a time in
                    real time. A FIFO is written while a reader has it open (what the
                    reader does not take in time is lost, as on a sound card); any other
                    path is a file the audio is appended to. The beat tones of the
                    carriers over a faint band noise shaped by the filter; silence while
                    the radio is silent (the control pipe's "silent")
  --carrier MHZ     a steady carrier on the band (several allowed; to the 10 Hz: 14.0707).
                    In USB it is heard at carrier - dial, in LSB and RTTY at dial -
                    carrier, in CW at carrier - dial + 700 Hz; not at all outside the
                    filter's passband (0 to its width; in CW 700 Hz +- half of it), nor in
                    AM or FM
  --help            this text
  --version         the version

It runs until SIGTERM or SIGINT, then removes its link and exits 0.
)";

double steadySeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

paragon::sim::RadioClockReading hostClock() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

enum class Fault { Normal, Silent, Short, Garbage };

// "dial +1000": the hertz a hand turns the dial by, a multiple of ten within the radio's range.
std::optional<long> dialTurn(const std::string& cmd) {
  if (cmd.rfind("dial ", 0) != 0) return std::nullopt;
  const std::string number = cmd.substr(5);
  char* end = nullptr;
  errno = 0;
  const long hz = std::strtol(number.c_str(), &end, 10);
  if (number.empty() || *end != '\0' || errno != 0 || hz % 10 != 0 || hz < -30'000'000 ||
      hz > 30'000'000)
    return std::nullopt;
  return hz;
}

struct Options {
  std::string link, memories, log, control, audio;
  long lineRate = 0;
  double keyTime = 0;               // a key line this soon after the last key is lost
  std::vector<long long> carriers;  // steady carriers on the band, in hertz
};

// "14.0707": a carrier's frequency in MHz to the 10 Hz, in hertz; none for any other text.
std::optional<long long> carrierHz(const std::string& mhz) {
  const auto point = mhz.find('.');
  const std::string whole = mhz.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : mhz.substr(point + 1);
  const auto digits = [](const std::string& t) {
    return t.find_first_not_of("0123456789") == std::string::npos;
  };
  if (whole.empty() || whole.size() > 2 || fraction.size() > 5 || !digits(whole) ||
      !digits(fraction))
    return std::nullopt;
  const long long hz =
      std::stoll(whole) * 1'000'000 + std::stoll((fraction + "000000").substr(0, 6));
  if (hz <= 0 || hz >= 30'000'000) return std::nullopt;
  return hz;
}

// Reads the options; an empty text when they are good, else what is wrong with which.
std::string parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string missing;
    const auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        missing = a + ": a value must follow it";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string rate;
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      std::exit(0);
    } else if (a == "--version") {
      std::cout << "paragon-sim " << PARAGON_VERSION << "\n";
      std::exit(0);
    } else if (a == "--link") {
      if (!value(o.link)) return missing;
    } else if (a == "--memories") {
      if (!value(o.memories)) return missing;
    } else if (a == "--log") {
      if (!value(o.log)) return missing;
    } else if (a == "--control") {
      if (!value(o.control)) return missing;
    } else if (a == "--line-rate") {
      if (!value(rate)) return missing;
      char* end = nullptr;
      o.lineRate = std::strtol(rate.c_str(), &end, 10);
      if (rate.empty() || *end != '\0') return "--line-rate: '" + rate + "' is not a number";
      if (o.lineRate < 0) return "--line-rate: '" + rate + "' is below 0";
    } else if (a == "--audio") {
      if (!value(o.audio)) return missing;
    } else if (a == "--carrier") {
      std::string mhz;
      if (!value(mhz)) return missing;
      const auto hz = carrierHz(mhz);
      if (!hz) return "--carrier: '" + mhz + "' is not a frequency in MHz below 30, to the 10 Hz";
      o.carriers.push_back(*hz);
    } else if (a == "--key-time") {
      std::string time;
      if (!value(time)) return missing;
      char* end = nullptr;
      o.keyTime = std::strtod(time.c_str(), &end);
      if (time.empty() || *end != '\0' || !(o.keyTime >= 0) || o.keyTime > 10)
        return "--key-time: '" + time + "' is not a number of seconds from 0 to 10";
    } else {
      return "'" + a + "' is not an option it knows";
    }
  }
  return {};
}

void saveMemories(const RadioModel& radio, const std::string& path) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << radio.memoriesText();
    out.flush();
    if (!out) {
      std::cerr << "paragon-sim: cannot write " << tmp << ": " << std::strerror(errno) << "\n";
      return;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0)
    std::cerr << "paragon-sim: cannot replace " << path << ": " << std::strerror(errno) << "\n";
}

// Paces bytes as a real line does: each takes a start bit, eight data bits and a stop bit.
// Deadlines are absolute, so the small lateness of every wake-up does not add up.
class LinePacer {
 public:
  explicit LinePacer(long lineRate)
      : byteSeconds_(lineRate > 0 ? 10.0 / static_cast<double>(lineRate) : 0) {}
  // Waits until one more byte, begun no earlier than `start`, has had its time on the line.
  void byte(double start) {
    if (byteSeconds_ == 0) return;
    next_ = std::max(next_, start) + byteSeconds_;
    if (next_ <= steadySeconds()) return;
    const double wait = next_;
    timespec t{static_cast<time_t>(wait),
               static_cast<long>((wait - static_cast<double>(static_cast<time_t>(wait))) * 1e9)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
  }

 private:
  double byteSeconds_;
  double next_ = 0;
};

// Writes the reply, paced like a real line when a rate is set.
void answer(int fd, const std::string& reply, LinePacer& pacer, bool paced) {
  const double start = steadySeconds();
  std::size_t timed = 0;  // bytes that have had their time on the line
  for (std::size_t i = 0; i < reply.size();) {
    if (timed == i) {
      pacer.byte(start);
      ++timed;
    }
    const std::size_t chunk = paced ? 1 : reply.size() - i;
    const ssize_t n = ::write(fd, reply.data() + i, chunk);
    if (n > 0) {
      i += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      return;  // nobody on the line
    }
  }
}

// Signals: SIGTERM and SIGINT end the run between two reads; a reader that went away or a
// closed terminal does not.
void installSignals() {
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  prctl(PR_SET_TIMERSLACK, 1UL);  // wake on time when pacing the line
}

// The memories of --memories, when the file is there; false (said) when it cannot be read.
bool loadMemories(RadioModel& radio, const std::string& path) {
  if (path.empty()) return true;
  std::ifstream in(path);
  if (!in) return true;
  std::stringstream text;
  text << in.rdbuf();
  try {
    radio.loadMemoriesText(text.str());
  } catch (const std::exception& e) {
    std::cerr << "paragon-sim: " << path << ": cannot read " << e.what() << "\n";
    return false;
  }
  return true;
}

// The named pipe of --control, opened for reading without blocking; -1 without one. False (said)
// when it cannot be made.
bool makeControlPipe(const std::string& path, int& fd) {
  fd = -1;
  if (path.empty()) return true;
  ::unlink(path.c_str());
  if (mkfifo(path.c_str(), 0600) != 0) {
    std::cerr << "paragon-sim: cannot make " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  return true;
}

// One run of the simulated radio on its line: the model, the line, the faults the control
// pipe asks for, and the log.
class Simulator {
 public:
  Simulator(const Options& opt, RadioModel& radio, std::ofstream& log, int control)
      : opt_(opt),
        radio_(radio),
        commands_(radio),
        log_(log),
        control_(control),
        line_(opt.link),
        received_(opt.lineRate),
        sent_(opt.lineRate),
        savedRevision_(radio.memoryRevision()) {
    if (!opt.audio.empty()) {
      audio_ = std::make_unique<paragon::sim::AudioOut>(opt.audio, opt.carriers);
      audio_->set(radio_.heard(), false);
    }
    std::cout << line_.path() << std::endl;
  }

  void run() {
    while (!stopRequested) {
      pollfd fds[2] = {{line_.fd(), POLLIN, 0}, {control_, POLLIN, 0}};
      const int r = ::poll(fds, control_ >= 0 ? 2 : 1, 1000);
      if (r < 0 && errno == EINTR) continue;
      if (control_ >= 0 && (fds[1].revents & POLLIN)) readControl();
      if (fds[0].revents & POLLIN) readLine();
      if (audio_) audio_->set(radio_.heard(), fault_ == Fault::Silent);
    }
  }

 private:
  void readControl() {
    char buf[256];
    const ssize_t n = ::read(control_, buf, sizeof buf);
    if (n > 0) controlText_.append(buf, static_cast<std::size_t>(n));
    for (std::size_t nl; (nl = controlText_.find('\n')) != std::string::npos;) {
      const std::string cmd = controlText_.substr(0, nl);
      controlText_.erase(0, nl + 1);
      control(cmd);
      if (log_) log_ << "control " << cmd << std::endl;
    }
  }

  void control(const std::string& cmd) {
    if (cmd == "silent") {
      fault_ = Fault::Silent;
    } else if (cmd == "short") {
      fault_ = Fault::Short;
    } else if (cmd == "garbage") {
      fault_ = Fault::Garbage;
    } else if (cmd == "normal") {
      fault_ = Fault::Normal;
      loseNext_ = 0;
      loseEvery_ = 0;
    } else if (cmd.rfind("lose every ", 0) == 0 && wholeNumber(cmd.substr(11)) > 0) {
      loseEvery_ = wholeNumber(cmd.substr(11));
      linesSeen_ = 0;
    } else if (cmd.rfind("lose ", 0) == 0 && wholeNumber(cmd.substr(5)) > 0) {
      loseNext_ = wholeNumber(cmd.substr(5));
    } else if (cmd == "drop") {
      line_.replug();
      fault_ = Fault::Normal;
    } else if ((cmd == "unplug audio" || cmd == "plug audio") && audio_) {
      audio_->plug(cmd == "plug audio");
    } else if (const auto hz = dialTurn(cmd)) {
      radio_.turnDial(static_cast<paragon::sim::Frequency>(*hz / 10));
    } else {
      std::cerr << "paragon-sim: unknown control command '" << cmd << "'\n";
    }
  }

  void readLine() {
    char buf[256];
    const ssize_t n = ::read(line_.fd(), buf, sizeof buf);
    if (n <= 0) return;
    const double arrival = steadySeconds();
    for (ssize_t i = 0; i < n; ++i) {
      received_.byte(arrival);  // the byte took its time to arrive
      receive(static_cast<std::uint8_t>(buf[i]));
    }
    if (!opt_.memories.empty() && radio_.memoryRevision() != savedRevision_) {
      saveMemories(radio_, opt_.memories);
      savedRevision_ = radio_.memoryRevision();
    }
  }

  // Whether the command line that starts with `byte` is lost on the way, as the control pipe
  // asked; a status request never is.
  bool loseLine(std::uint8_t byte) {
    if (byte == '\\' || byte == '\r') return false;
    if (loseNext_ > 0) {
      --loseNext_;
      return true;
    }
    return loseEvery_ > 0 && ++linesSeen_ % loseEvery_ == 0;
  }

  // Whether the key line that starts now comes too soon after the last key taken (--key-time):
  // a radio still busy with a key loses the next. Status requests are always answered and do
  // not keep it busy. Says how soon in `lostWhy_`.
  bool tooSoon(std::uint8_t byte) {
    if (opt_.keyTime <= 0 || byte == '\\' || byte == '\r') return false;
    const double now = steadySeconds();
    const double since = now - lastKey_;
    if (lastKey_ >= 0 && since < opt_.keyTime) {
      char text[64];
      std::snprintf(text, sizeof text, "  (lost: %.3f s after the last)", since);
      lostWhy_ = text;
      return true;
    }
    lastKey_ = now;
    return false;
  }

  void receive(std::uint8_t byte) {
    if (atLineStart_ && loseLine(byte)) {
      losing_ = std::string(1, static_cast<char>(byte));
      lostWhy_ = "  (lost)";
    } else if (atLineStart_ && tooSoon(byte)) {
      losing_ = std::string(1, static_cast<char>(byte));
    }
    atLineStart_ = byte == '\r';
    if (!losing_.empty()) {
      if (byte != '\r') return;
      if (log_) log_ << stamp() << losing_ << lostWhy_ << std::endl;
      losing_.clear();
      return;
    }
    std::string reply = commands_.receive(byte);
    for (const std::string& done : commands_.takeLines())
      if (log_) log_ << stamp() << done << std::endl;
    if (reply.empty()) return;
    switch (fault_) {
      case Fault::Normal: break;
      case Fault::Silent: reply.clear(); break;
      case Fault::Short: reply.resize(20); break;
      case Fault::Garbage:
        for (char& c : reply) c = static_cast<char>(random_() & 0xFF);
        break;
    }
    answer(line_.fd(), reply, sent_, opt_.lineRate > 0);
  }

  std::string stamp() const {
    char text[32];
    std::snprintf(text, sizeof text, "%10.3f ", steadySeconds() - start_);
    return text;
  }

  static long wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
      return 0;
    return std::stol(text);
  }

  const Options& opt_;
  RadioModel& radio_;
  paragon::sim::CommandLog commands_;
  std::ofstream& log_;
  int control_;
  PtyLine line_;
  Fault fault_ = Fault::Normal;
  // The line is full duplex: what arrives and what is sent are paced apart.
  LinePacer received_, sent_;
  std::mt19937 random_{12345};
  std::string controlText_;
  long loseNext_ = 0;   // command lines still to lose
  long loseEvery_ = 0;  // lose one line in this many; 0: none
  long linesSeen_ = 0;
  bool atLineStart_ = true;
  std::string losing_;   // the line being lost, until its end
  std::string lostWhy_;  // said in the log beside it
  double lastKey_ = -1;  // when the last key line was taken (--key-time)
  std::uint64_t savedRevision_;
  const double start_ = steadySeconds();
  std::unique_ptr<paragon::sim::AudioOut> audio_;  // with --audio
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (const std::string wrong = parse(argc, argv, opt); !wrong.empty()) {
    std::cerr << "paragon-sim: " << wrong << " (try --help)\n";
    return 2;
  }
  installSignals();
  RadioModel radio(steadySeconds, hostClock());
  if (!loadMemories(radio, opt.memories)) return 1;
  std::ofstream log;
  if (!opt.log.empty()) {
    log.open(opt.log, std::ios::app);
    if (!log) {
      std::cerr << "paragon-sim: cannot open the log " << opt.log << "\n";
      return 1;
    }
  }
  int control = -1;
  if (!makeControlPipe(opt.control, control)) return 1;
  int status = 0;
  try {
    Simulator(opt, radio, log, control).run();
  } catch (const std::exception& e) {
    std::cerr << "paragon-sim: " << e.what() << "\n";
    status = 1;
  }
  if (!opt.control.empty()) ::unlink(opt.control.c_str());
  return status;
}
