#pragma once
// The simulated radio's receive audio written to a path as it plays: raw signed 16-bit
// little-endian mono PCM at 48 kHz, 10 ms at a time at the pace of real time. A FIFO is written
// while a reader has it open (what the reader does not take in time is dropped, and the radio
// plays on); any other path is a file the audio is appended to.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/radio_audio.h"

namespace paragon::sim {

class AudioOut {
 public:
  AudioOut(std::string path, std::vector<long long> carriersHz);
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;
  // What the radio is set to now, and whether it is switched off; any thread.
  void set(const VfoSetting& heard, bool silent);
  // The sound card pulled out (its reader sees the FIFO's end) and put back; any thread.
  void plug(bool in) { plugged_ = in; }

 private:
  void run();
  bool open();

  const std::string path_;
  ReceiveAudio audio_;
  std::mutex mutex_;
  VfoSetting heard_;
  bool silent_ = false;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> plugged_{true};
  std::thread thread_;  // last: it uses everything above
};

}  // namespace paragon::sim
