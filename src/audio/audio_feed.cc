#include "audio/audio_feed.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/audio_frames.h"
#include "audio/opus_stream.h"
#include "platform/fault.h"
#include "platform/system_clock.h"

namespace paragon::audio {
namespace {

constexpr double kReadSeconds = 0.25;  // a read's longest wait, so that a stop is seen soon

std::string every(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view p : parts) text += p;
  return text;
}

}  // namespace

AudioState noAudioAsked() {
  return {false, "No audio from the station: paragon-rigd runs without --audio"};
}

AudioFeed::AudioFeed(std::string device, SoundOpener open, Frames frames, States states, Log log,
                     FeedTiming timing)
    : device_(std::move(device)),
      open_(std::move(open)),
      frames_(std::move(frames)),
      states_(std::move(states)),
      log_(std::move(log)),
      timing_(timing),
      thread_([this] { run(); }) {}

AudioFeed::~AudioFeed() {
  stop_.signal();
  thread_.join();
}

void AudioFeed::say(const AudioState& state) {
  if (state == said_) return;
  said_ = state;
  states_(state);
}

void AudioFeed::run() {
  const std::string again = "; trying it again every " + every(timing_.retrySeconds) + " s";
  while (!stop_.wait(0)) {
    std::unique_ptr<SoundSource> source;
    try {
      source = open_(device_);
    } catch (const Fault& f) {
      // A device that will not open: the station runs on without audio, and says why.
      const std::string& why = f.subject();
      if (why != problem_) {
        log_(joined({"audio: no audio from ", why, again}));
        say({false,
             joined({"No audio from the station: ", why, "; arecord -L lists the devices"})});
      }
      problem_ = why;
      stop_.wait(timing_.retrySeconds);
      continue;
    }
    bool sounded = false;
    try {
      play(*source, sounded);
    } catch (const Fault& f) {
      // Gone while it played (a USB card pulled out): tried again until it is back. The tries
      // after it that fail for the same reason (before a sound) are not said again.
      if (sounded || f.subject() != problem_) {
        std::string why = f.subject();
        if (why.rfind(device_ + ": ", 0) == 0) why.erase(0, device_.size() + 2);
        const std::string gone = joined({device_, " went away (", why, ")", again});
        log_("audio: " + gone);
        say({false, "No audio from the station: " + gone});
      }
      problem_ = f.subject();
      source.reset();
      stop_.wait(timing_.retrySeconds);
    }
  }
}

void AudioFeed::play(SoundSource& source, bool& sounded) {
  OpusStream encoder;
  std::vector<std::int16_t> frame(kFrameSamples);
  double lastSound = steadySeconds();
  double overrunsSaidAt = lastSound - timing_.overrunSeconds;
  std::size_t overrunsSaid = source.overruns();
  while (!stop_.wait(0)) {
    const auto captured = source.read(frame, kReadSeconds);
    const double now = steadySeconds();
    if (!captured) {
      if (now - lastSound >= timing_.silentSeconds)
        throw Fault(errc::kDeviceTimeout,
                    joined({device_, ": no audio for ", every(timing_.silentSeconds), " s"}));
      continue;
    }
    lastSound = now;
    // The audio is said to come once it does: a device that opens and gives nothing is no
    // device come back.
    if (!sounded) {
      sounded = true;
      log_(played_ ? "audio: capturing from " + device_ + " again"
                   : "audio: capturing the receive audio from " + device_);
      played_ = true;
      problem_.clear();
      say({true, ""});
    }
    frames_(audioFrame(sequence_++, *captured, encoder.encode(frame)));
    if (const std::size_t n = source.overruns();
        n != overrunsSaid && now - overrunsSaidAt >= timing_.overrunSeconds) {
      const std::size_t lost = n - overrunsSaid;
      log_(joined({"audio: ", std::to_string(lost), lost == 1 ? " overrun" : " overruns", " of ",
                   device_, " (samples lost: the capture fell behind)"}));
      overrunsSaid = n;
      overrunsSaidAt = now;
    }
  }
}

}  // namespace paragon::audio
