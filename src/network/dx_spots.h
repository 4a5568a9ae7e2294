#pragma once
// What a DX-cluster node sends, read: its bytes as text (telnet's negotiation, BEL, ANSI
// sequences and other control bytes taken out, lines bounded), the spot lines among them, and
// the spots of the last half hour kept, one per call and frequency.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paragon {

struct DxSpot {
  long long hz = 0;       // 14029000
  std::string call;       // "VU2TMP"
  std::string spotter;    // "W3OA-#"
  std::string comment;    // "CW 8 dB 27 WPM CQ"
  std::string time;       // the node's "1658Z"
  double receivedMs = 0;  // when it came, milliseconds since the epoch
};

// A line as a spot: "DX de W3OA-#:    14029.0  VU2TMP  CW 8 dB 27 WPM CQ  1658Z", or as sh/dx
// lists one: "  14029.0  VU2TMP   5-Jan-2027 1658Z  CW 8 dB 27 WPM CQ   <W3OA-#>". Nothing for
// any other line, a frequency outside the radio's 0.1 to 29.999 MHz, or a call that is no call.
std::optional<DxSpot> readSpotLine(std::string_view line);

// The node's bytes as text lines. Telnet's requests are refused (`replies` takes what to send
// back); BEL, ANSI sequences, CR and the other control bytes are taken out; a line longer than
// kLongestLine is dropped whole (counted).
class NodeText {
 public:
  static constexpr std::size_t kLongestLine = 512;
  // The whole lines the bytes end; the line begun stays for the next bytes.
  std::vector<std::string> feed(std::string_view bytes, std::string& replies);
  // The line begun and not yet ended (a login prompt waits there).
  const std::string& partial() const { return line_; }
  // The line begun is done with (a prompt answered): the next bytes begin another.
  void endLine() { line_.clear(); }
  std::size_t tooLong() const { return tooLong_; }

 private:
  enum class State { Text, Iac, Option, Sub, SubIac, Escape, Csi };
  State state_ = State::Text;
  unsigned char command_ = 0;
  std::string line_;
  bool dropping_ = false;  // the line in hand passed the bound
  std::size_t tooLong_ = 0;
};

// Whether a node's text asks for the call sign ("login:", "Please enter your call:").
bool asksForCall(std::string_view text);

// The spots of the last kKeptSeconds, at most kMostSpots, newest first; one per call and
// frequency (to the 100 Hz), the newest kept.
class SpotBook {
 public:
  static constexpr double kKeptSeconds = 30 * 60;
  static constexpr std::size_t kMostSpots = 1000;
  // Takes a spot; false when it only repeats one kept (the newer copy replaces it all the same).
  bool add(DxSpot spot);
  // Those younger than kKeptSeconds at `nowMs`.
  std::vector<DxSpot> current(double nowMs);

 private:
  void forgetOlderThan(double ms);
  std::deque<DxSpot> spots_;  // newest first
};

}  // namespace paragon
