#include "audio/opus_stream.h"

#include <opus/opus.h>

#include <string>

#include "platform/fault.h"

namespace paragon::audio {
namespace {

// The most an encoded frame takes: far above what 24 kbit/s gives 20 ms (60 bytes).
constexpr int kLargestPacket = 1500;

[[noreturn]] void fail(const std::string& what, int error) {
  throw Fault(errc::kDeviceFault, "Opus", what + ": " + opus_strerror(error));
}

}  // namespace

OpusStream::OpusStream(int bitrate) {
  int error = OPUS_OK;
  encoder_ = opus_encoder_create(kRate, 1, OPUS_APPLICATION_AUDIO, &error);
  if (error != OPUS_OK || encoder_ == nullptr) fail("the encoder could not be made", error);
  opus_encoder_ctl(encoder_, OPUS_SET_BITRATE(bitrate));
  opus_encoder_ctl(encoder_, OPUS_SET_COMPLEXITY(5));
  opus_encoder_ctl(encoder_, OPUS_SET_SIGNAL(OPUS_AUTO));
}

OpusStream::~OpusStream() { opus_encoder_destroy(encoder_); }

std::vector<std::uint8_t> OpusStream::encode(std::span<const std::int16_t> frame) {
  if (frame.size() != static_cast<std::size_t>(kFrameSamples))
    throw Fault(errc::kDeviceFault, "Opus",
                "a frame of " + std::to_string(frame.size()) + " samples, not " +
                    std::to_string(kFrameSamples));
  std::vector<std::uint8_t> packet(kLargestPacket);
  const opus_int32 n =
      opus_encode(encoder_, frame.data(), kFrameSamples, packet.data(), kLargestPacket);
  if (n < 0) fail("a frame could not be encoded", n);
  packet.resize(static_cast<std::size_t>(n));
  return packet;
}

}  // namespace paragon::audio
