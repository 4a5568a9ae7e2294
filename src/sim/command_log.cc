#include "sim/command_log.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <utility>

namespace paragon::sim {
namespace {

std::string digits(const std::array<std::uint8_t, 30>& d, int from, int count) {
  std::string out;
  for (int i = from; i < from + count; ++i)
    out += std::to_string(d[static_cast<std::size_t>(i)] % 10);
  return out;
}

// The dump's mode byte carries the mode's bit and the fast rate in its top bit; its filter
// byte the filter in its upper four bits.
std::string modeOf(std::uint8_t byte) { return modeName(static_cast<Mode>(byte & 0x7F)); }
std::string filterOf(std::uint8_t byte) { return filterName(static_cast<Filter>(byte >> 4)); }

std::string hex(std::uint8_t b) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

// Names a key whose command changed nothing the display shows (a setting it already had, or
// one the display does not show).
std::string keyName(char key) {
  static const std::pair<char, const char*> kNames[] = {
      {'C', "dial lock"},      {'A', "memory tune"},    {'>', "voice announcement"},
      {'?', "spot"},           {'=', "clear"},          {'R', "filter 6.0"},
      {'S', "filter 2.4"},     {'T', "filter 1.8"},     {'U', "filter .50"},
      {'V', "filter .25"},     {'L', "mode FM"},        {'M', "mode AM"},
      {'N', "mode LSB"},       {'O', "mode USB"},       {'P', "mode CW"},
      {'Q', "tune"},           {'B', "display"},        {'F', "VFO A/B"},
      {'E', "VFO A=B"},        {'G', "tuning rate"},    {'J', "split"},
      {'H', "receive offset"}, {'I', "transmit offset"}};
  // The first five are not on the display; the others are settings the radio already had.
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i].first == key)
      return std::string(kNames[i].second) + (i < 5 ? "" : " (as it was)");
  return "no change on the display";
}

}  // namespace

std::string describeChange(const std::array<std::uint8_t, 30>& b,
                           const std::array<std::uint8_t, 30>& a, const std::string& memoriesBefore,
                           const std::string& memoriesAfter) {
  std::vector<std::string> said;
  const std::string fb = digits(b, 0, 7), fa = digits(a, 0, 7);
  if (fa != fb)
    said.push_back("frequency " + fa.substr(0, 2) + "." + fa.substr(2, 3) + "." + fa.substr(5, 2));
  if (modeOf(a[7]) != modeOf(b[7])) said.push_back("mode " + modeOf(a[7]));
  if ((a[7] & 0x80) != (b[7] & 0x80)) said.push_back(a[7] & 0x80 ? "rate fast" : "rate slow");
  if (filterOf(a[8]) != filterOf(b[8])) said.push_back("filter " + filterOf(a[8]));
  if (a[9] != b[9]) said.push_back("display " + hex(a[9]));
  if (a[11] != b[11]) said.push_back(a[11] == 0x63 ? "no channel" : "channel " + hex(a[11]));
  if (a[12] != b[12]) said.push_back("step " + std::to_string(a[12]));
  const std::string tb(b.begin() + 18, b.begin() + 25), ta(a.begin() + 18, a.begin() + 25);
  if (ta != tb) said.push_back("tag \"" + ta + "\"");
  if (a[25] != b[25] || a[26] != b[26]) said.push_back("date " + hex(a[26]) + "/" + hex(a[25]));
  if (a[27] != b[27] || a[28] != b[28]) said.push_back("time " + hex(a[27]) + ":" + hex(a[28]));
  // The memories: a channel stored, changed or cleared.
  const auto was = lines(memoriesBefore), now = lines(memoriesAfter);
  for (const std::string& line : now)
    if (std::find(was.begin(), was.end(), line) == was.end()) said.push_back("memory " + line);
  for (const std::string& line : was) {
    const std::string channel = line.substr(0, 2);
    bool still = false;
    for (const std::string& n : now) still = still || n.substr(0, 2) == channel;
    if (!still) said.push_back("memory " + channel + " cleared");
  }
  std::string out;
  for (const std::string& s : said) out += (out.empty() ? "" : ", ") + s;
  return out;
}

std::string CommandLog::receive(std::uint8_t byte) {
  if (byte == '\r' || byte == '\n') return radio_.receive(byte);
  if (keys_.empty()) {
    before_ = radio_.dump();
    memoriesBefore_ = radio_.memoriesText();
  }
  std::string reply = radio_.receive(byte);
  if (byte == '\\' && keys_.empty()) {
    lines_.push_back("\\  status request");
    return reply;
  }
  if (byte != '\\') keys_ += static_cast<char>(byte);
  if (!radio_.idle()) return reply;  // a command under way: its keys go on one line
  std::string spaced;
  for (char k : keys_) spaced += (spaced.empty() ? "" : " ") + std::string(1, k);
  // The clock ticks by itself: what counts is what the keys changed.
  auto after = radio_.dump();
  if (keys_.find(';') == std::string::npos)
    for (int i = 25; i < 30; ++i)
      before_[static_cast<std::size_t>(i)] = after[static_cast<std::size_t>(i)];
  std::string change = describeChange(before_, after, memoriesBefore_, radio_.memoriesText());
  if (change.empty()) change = keys_.size() == 1 ? keyName(keys_[0]) : "no change on the display";
  lines_.push_back(spaced + "  " + change);
  keys_.clear();
  return reply;
}

std::vector<std::string> CommandLog::takeLines() { return std::exchange(lines_, {}); }

}  // namespace paragon::sim
