// The receive audio's own thread against a scripted sound card: a device that will not open,
// one that goes away while it plays and comes back, one that goes silent, overruns; what the
// pages and the log are told of each, and the frames that reach the pages meanwhile. And the
// device's samples as the encoder takes them (channels mixed, a rate converted).
#include "audio/audio_feed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_frames.h"
#include "audio/opus_stream.h"
#include "platform/fault.h"
#include "support/tone_share.h"

namespace paragon::audio {
namespace {

// What the scripted card does at each opening: fail, or give this many frames and then fail
// (-1: frames without end), or give nothing at all.
struct Opening {
  bool opens = true;
  int frames = -1;
  bool silent = false;
  int overrunsEachRead = 0;
};

class ScriptedCard final : public SoundSource {
 public:
  ScriptedCard(Opening o, double& clockMs) : o_(o), clockMs_(clockMs) {}
  std::optional<double> read(std::span<std::int16_t> out, double seconds) override {
    if (o_.silent) {
      std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 0.01)));
      return std::nullopt;
    }
    if (o_.frames == 0) throw Fault(errc::kDeviceUnavailable, "hw:1,0: no such device");
    if (o_.frames > 0) --o_.frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::fill(out.begin(), out.end(), std::int16_t{0});
    overruns_ += static_cast<std::size_t>(o_.overrunsEachRead);
    const double at = clockMs_;
    clockMs_ += 20;
    return at;
  }
  std::size_t overruns() const override { return overruns_; }

 private:
  Opening o_;
  double& clockMs_;
  std::size_t overruns_ = 0;
};

// A feed over the scripted openings (the last is repeated), and what it told.
struct FeedRun {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<AudioState> states;
  std::vector<std::string> log;
  std::vector<AudioFrame> frames;
  std::deque<std::string> frameBytes;
  double clockMs = 1'000'000;

  AudioFeed::Frames onFrame() {
    return [this](std::string f) {
      const std::lock_guard<std::mutex> hold(mutex);
      frameBytes.push_back(std::move(f));
      frames.push_back(*readAudioFrame(frameBytes.back()));
      changed.notify_all();
    };
  }
  // Waits until `done` holds of what was told (under the lock), at most 5 s.
  template <typename F>
  bool until(F done) {
    std::unique_lock<std::mutex> hold(mutex);
    return changed.wait_for(hold, std::chrono::seconds(5), [&] { return done(); });
  }
  std::unique_ptr<AudioFeed> start(const std::vector<Opening>& openings, FeedTiming timing) {
    auto next = std::make_shared<std::size_t>(0);
    return std::make_unique<AudioFeed>(
        "hw:1,0",
        [this, openings, next](const std::string&) -> std::unique_ptr<SoundSource> {
          const Opening o = openings[std::min(*next, openings.size() - 1)];
          ++*next;
          if (!o.opens) throw Fault(errc::kDeviceUnavailable, "hw:1,0: no such device");
          return std::make_unique<ScriptedCard>(o, clockMs);
        },
        onFrame(),
        [this](const AudioState& s) {
          const std::lock_guard<std::mutex> hold(mutex);
          states.push_back(s);
          changed.notify_all();
        },
        [this](const std::string& line) {
          const std::lock_guard<std::mutex> hold(mutex);
          log.push_back(line);
          changed.notify_all();
        },
        timing);
  }
};

constexpr FeedTiming kQuick{0.05, 0.1, 60};

TEST(AudioFeed, ADeviceThatWillNotOpenIsSaidOnceAndTheAudioComesWhenItDoes) {
  FeedRun run;
  auto feed = run.start({{false}, {false}, {false}, {true}}, kQuick);
  ASSERT_TRUE(run.until([&] { return run.frames.size() >= 3; }));
  feed.reset();
  ASSERT_GE(run.states.size(), 2u);
  EXPECT_EQ(run.states[0], (AudioState{false,
                                       "No audio from the station: hw:1,0: no such device; "
                                       "arecord -L lists the devices"}));
  EXPECT_EQ(run.states[1], (AudioState{true, ""}));
  EXPECT_EQ(run.states.size(), 2u);
  ASSERT_EQ(run.log.size(), 2u);
  EXPECT_EQ(run.log[0],
            "audio: no audio from hw:1,0: no such device; trying it again every 0.05 s");
  EXPECT_EQ(run.log[1], "audio: capturing the receive audio from hw:1,0");
  // Each frame its number and the capture time of its first sample, 20 ms apart.
  for (std::size_t i = 0; i < run.frames.size(); ++i) {
    EXPECT_EQ(run.frames[i].sequence, i);
    EXPECT_DOUBLE_EQ(run.frames[i].captureMs, 1'000'000 + 20.0 * static_cast<double>(i));
    EXPECT_FALSE(run.frames[i].packet.empty());
  }
}

TEST(AudioFeed, ADeviceThatGoesAwayIsTriedAgainAndTheFramesGoOnInSequence) {
  FeedRun run;
  // Five frames, gone; two tries that fail; back for good.
  auto feed = run.start({{true, 5}, {false}, {false}, {true}}, kQuick);
  ASSERT_TRUE(run.until([&] { return run.frames.size() >= 8; }));
  feed.reset();
  const std::vector<AudioState> expected = {
      {true, ""},
      {false,
       "No audio from the station: hw:1,0 went away (no such device); trying it again every "
       "0.05 s"},
      {true, ""}};
  EXPECT_EQ(run.states, expected);
  const std::vector<std::string> said = {
      "audio: capturing the receive audio from hw:1,0",
      "audio: hw:1,0 went away (no such device); trying it again every 0.05 s",
      "audio: capturing from hw:1,0 again"};
  EXPECT_EQ(run.log, said);
  for (std::size_t i = 0; i < run.frames.size(); ++i) EXPECT_EQ(run.frames[i].sequence, i);
}

// It opens, and gives nothing: said once, however often it opens so again, and the audio is
// said to come only when it does.
TEST(AudioFeed, ADeviceThatGivesNothingHasGone) {
  FeedRun run;
  auto feed = run.start({{true, -1, true}, {true, -1, true}, {true}}, kQuick);
  ASSERT_TRUE(run.until([&] { return !run.frames.empty(); }));
  feed.reset();
  const std::vector<std::string> said = {
      "audio: hw:1,0 went away (no audio for 0.1 s); trying it again every 0.05 s",
      "audio: capturing the receive audio from hw:1,0"};
  EXPECT_EQ(run.log, said);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_FALSE(run.states[0].on);
  EXPECT_TRUE(run.states[1].on);
}

TEST(AudioFeed, OverrunsAreSaidAtMostOnceAMinute) {
  FeedRun run;
  auto feed = run.start({{true, -1, false, 1}}, kQuick);
  ASSERT_TRUE(run.until([&] { return run.frames.size() >= 20; }));
  feed.reset();
  ASSERT_EQ(run.log.size(), 2u);
  EXPECT_EQ(run.log[1], "audio: 1 overrun of hw:1,0 (samples lost: the capture fell behind)");
}

TEST(SoundConverter, MixesTheChannelsAndConvertsTheRateKeepingTheTone) {
  SoundConverter stereo(48000, 2, 48000);
  std::vector<std::int16_t> mono;
  const std::vector<std::int16_t> frames = {100, 300, -50, -150};
  stereo.convert(frames, mono);
  EXPECT_EQ(mono, (std::vector<std::int16_t>{200, -100}));

  // A second of a 1 kHz tone at 44.1 kHz, in blocks of a card's period: 48000 samples of it.
  SoundConverter card(44100, 1, 48000);
  std::vector<std::int16_t> converted;
  std::vector<std::int16_t> block(441);
  for (int b = 0; b < 100; ++b) {
    for (int i = 0; i < 441; ++i)
      block[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
          std::lround(10000 * std::sin(2 * std::numbers::pi * 1000 * (b * 441 + i) / 44100.0)));
    card.convert(block, converted);
  }
  EXPECT_NEAR(static_cast<double>(converted.size()), 48000, 2);
  EXPECT_GT(testing::toneShare(converted, 1000), 0.95);
}

}  // namespace
}  // namespace paragon::audio
