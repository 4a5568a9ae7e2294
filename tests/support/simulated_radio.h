#pragma once
// The simulator's radio model at the other end of a fake serial line: every port a program
// opens reaches the same radio, what it is sent is recorded, and it can fall silent as a
// switched-off radio does.
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "sim/radio_model.h"
#include "support/fake_platform.h"

namespace paragon::testing {

struct SimulatedRadio {
  SimulatedRadio(FakeClock& clock, sim::RadioClockReading reading)
      : clock_(clock), model([&clock] { return clock.now; }, reading) {}

  // Opens one more line to the radio.
  std::unique_ptr<SerialPort> open() {
    ++opens;
    auto p = std::make_unique<FakeSerialPort>(clock_);
    p->radio = [this](std::uint8_t b) {
      if (b != '\r') wire.push_back(static_cast<char>(b));
      if (silent) return std::string();  // switched off: nothing it is sent takes effect
      if (dropsKey(b)) return std::string();
      if (b != '\\' && b != '\r' && losesKey && losesKey(wire)) {  // `wire` ends with the key
        ++keysLost;
        return std::string();
      }
      if (b == '\\' && beforeRequest) beforeRequest();
      if (b == '\\' && unanswered()) return std::string();
      return model.receive(b);
    };
    port = p.get();
    return p;
  }
  SerialOpener opener() {
    return [this] { return open(); };
  }

 private:
  FakeClock& clock_;

 public:
  sim::RadioModel model;
  std::string wire;                     // every command character received, without line ends
  int opens = 0;                        // the lines opened
  FakeSerialPort* port = nullptr;       // the last line opened
  bool silent = false;                  // switched off: takes nothing, answers nothing
  int unansweredFirst = 0;              // the next status requests get no answer
  int answeredRequests = INT_MAX;       // the radio falls silent after this many status requests
  int requests = 0;                     // status requests received
  std::function<void()> beforeRequest;  // called as each status request arrives
  // A key line this soon after the last key taken is lost, as a radio busy with a key loses
  // the next (status requests are always answered); 0: none is.
  double keyTime = 0;
  int keysLost = 0;
  // Loses the key that `wire` ends with when it answers true: a line that garbles one key.
  std::function<bool(const std::string& wire)> losesKey;

 private:
  bool unanswered() {
    ++requests;
    if (unansweredFirst > 0) {
      --unansweredFirst;
      return true;
    }
    return requests > answeredRequests;
  }
  bool dropsKey(std::uint8_t b) {
    if (atLineStart_ && b != '\\' && b != '\r' && keyTime > 0) {
      losingLine_ = lastKey_ >= 0 && clock_.now - lastKey_ < keyTime;
      if (losingLine_)
        ++keysLost;
      else
        lastKey_ = clock_.now;
    }
    atLineStart_ = b == '\r';
    if (!losingLine_) return false;
    if (atLineStart_) losingLine_ = false;  // its line end goes with it
    return true;
  }
  bool atLineStart_ = true;
  bool losingLine_ = false;
  double lastKey_ = -1;
};

}  // namespace paragon::testing
