#pragma once
// The receive audio as the pages are sent it, one binary WebSocket message a frame:
//   byte 0      'A' (an audio frame)
//   byte 1      1 (the frame's version)
//   bytes 2-5   the sequence number, little-endian
//   bytes 6-13  the capture time of its first sample, milliseconds since the epoch, as an
//               IEEE 754 double, little-endian
//   the rest    one Opus packet of 20 ms, mono, 48 kHz
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace paragon::audio {

inline constexpr std::size_t kFrameHeader = 14;

std::string audioFrame(std::uint32_t sequence, double captureMs,
                       std::span<const std::uint8_t> packet);

struct AudioFrame {
  std::uint32_t sequence = 0;
  double captureMs = 0;
  std::string_view packet;
};
// A message read back as a frame; none for a message that is no frame of this version.
std::optional<AudioFrame> readAudioFrame(std::string_view message);

}  // namespace paragon::audio
