// The receive audio as the pages get it: Opus frames of 20 ms that decode to what was captured,
// within the bitrate of a listener, and the framing around each.
#include "audio/audio_frames.h"

#include <gtest/gtest.h>
#include <opus/opus.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "audio/opus_stream.h"
#include "platform/fault.h"
#include "support/tone_share.h"

namespace paragon::audio {
namespace {

TEST(AudioFrames, ATonesFramesDecodeToTheToneWithinAListenersBitrate) {
  OpusStream stream;
  int error = 0;
  OpusDecoder* decoder = opus_decoder_create(kRate, 1, &error);
  ASSERT_EQ(error, OPUS_OK);
  std::vector<std::int16_t> frame(kFrameSamples), decoded, piece(kFrameSamples);
  std::size_t wire = 0;
  const int frames = 100;  // two seconds
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < kFrameSamples; ++i)
      frame[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(
          8000 * std::sin(2 * std::numbers::pi * 700 * (f * kFrameSamples + i) / kRate)));
    const std::vector<std::uint8_t> packet = stream.encode(frame);
    wire += audioFrame(static_cast<std::uint32_t>(f), 0, packet).size();
    const int n = opus_decode(decoder, packet.data(), static_cast<opus_int32>(packet.size()),
                              piece.data(), kFrameSamples, 0);
    ASSERT_EQ(n, kFrameSamples);
    if (f >= 10) decoded.insert(decoded.end(), piece.begin(), piece.end());
  }
  opus_decoder_destroy(decoder);
  EXPECT_GT(testing::toneShare(decoded, 700), 0.8);
  // Frames and their headers on the wire: at most 32 kbit/s.
  EXPECT_LE(static_cast<double>(wire) * 8 / (frames * 0.02), 32000.0);
  EXPECT_THROW(stream.encode(std::vector<std::int16_t>(100)), Fault);
}

TEST(AudioFrames, AFrameReadsBackAsItWasMadeAndOtherMessagesAreNone) {
  const std::vector<std::uint8_t> packet = {0xfc, 0x01, 0x02};
  const std::string message = audioFrame(0x01020304, 1767571200123.5, packet);
  ASSERT_EQ(message.size(), kFrameHeader + 3);
  EXPECT_EQ(message.substr(0, 6), std::string("A\x01\x04\x03\x02\x01", 6));
  const auto f = readAudioFrame(message);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->sequence, 0x01020304u);
  EXPECT_EQ(f->captureMs, 1767571200123.5);
  EXPECT_EQ(f->packet, std::string("\xfc\x01\x02", 3));
  for (const std::string& bad : {std::string(), std::string("A\x01", 2), std::string(20, 'x'),
                                 std::string("A\x02") + std::string(12, '\0')})
    EXPECT_FALSE(readAudioFrame(bad)) << bad.size();
}

}  // namespace
}  // namespace paragon::audio
