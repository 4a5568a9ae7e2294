#pragma once
// The receive audio encoded once for every page that listens: Opus at 48 kHz, mono, 20 ms
// frames, at a bitrate for speech and CW.
#include <cstdint>
#include <span>
#include <vector>

struct OpusEncoder;

namespace paragon::audio {

inline constexpr int kRate = 48000;
inline constexpr int kFrameSamples = kRate / 50;  // 20 ms
inline constexpr int kBitrate = 24000;

class OpusStream {
 public:
  // Raises Fault when libopus will not make the encoder.
  explicit OpusStream(int bitrate = kBitrate);
  ~OpusStream();
  OpusStream(const OpusStream&) = delete;
  OpusStream& operator=(const OpusStream&) = delete;
  // One frame of kFrameSamples samples, encoded; raises Fault on a frame of another length or
  // when libopus fails.
  std::vector<std::uint8_t> encode(std::span<const std::int16_t> frame);

 private:
  OpusEncoder* encoder_ = nullptr;
};

}  // namespace paragon::audio
