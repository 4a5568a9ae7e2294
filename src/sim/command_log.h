#pragma once
// The simulator's log as it reads best: one line per command the radio carried out, its keys
// and what it did ("O  mode USB", "1 4 W 2 3 0 0  frequency 14.230.00", "tag N ? G O A ...").
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/radio_model.h"

namespace paragon::sim {

class CommandLog {
 public:
  explicit CommandLog(RadioModel& radio) : radio_(radio) {}
  // Passes a byte to the radio, as RadioModel::receive does, and returns its answer; a command
  // it completes becomes a line of `lines`.
  std::string receive(std::uint8_t byte);
  // The lines written since the last call.
  std::vector<std::string> takeLines();

 private:
  RadioModel& radio_;
  std::string keys_;                       // the keys of the command under way
  std::array<std::uint8_t, 30> before_{};  // the display when it began
  std::string memoriesBefore_;
  std::vector<std::string> lines_;
};

// What changed between two states of the radio, in words; empty when nothing did.
std::string describeChange(const std::array<std::uint8_t, 30>& before,
                           const std::array<std::uint8_t, 30>& after,
                           const std::string& memoriesBefore, const std::string& memoriesAfter);

}  // namespace paragon::sim
