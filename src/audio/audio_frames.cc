#include "audio/audio_frames.h"

#include <bit>
#include <cstring>

namespace paragon::audio {
namespace {

constexpr char kMark = 'A';
constexpr char kVersion = 1;

void putLittle(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t getLittle(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |=
        static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]))
        << (8 * i);
  return v;
}

}  // namespace

std::string audioFrame(std::uint32_t sequence, double captureMs,
                       std::span<const std::uint8_t> packet) {
  std::string out;
  out.reserve(kFrameHeader + packet.size());
  out.push_back(kMark);
  out.push_back(kVersion);
  putLittle(out, sequence, 4);
  putLittle(out, std::bit_cast<std::uint64_t>(captureMs), 8);
  out.append(reinterpret_cast<const char*>(packet.data()), packet.size());
  return out;
}

std::optional<AudioFrame> readAudioFrame(std::string_view message) {
  if (message.size() < kFrameHeader || message[0] != kMark || message[1] != kVersion)
    return std::nullopt;
  AudioFrame f;
  f.sequence = static_cast<std::uint32_t>(getLittle(message, 2, 4));
  f.captureMs = std::bit_cast<double>(getLittle(message, 6, 8));
  f.packet = message.substr(kFrameHeader);
  return f;
}

}  // namespace paragon::audio
