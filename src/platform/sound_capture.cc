#include "platform/sound_capture.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/fault.h"
#include "platform/system_clock.h"

namespace paragon {

SoundConverter::SoundConverter(int deviceRate, int channels, int rate)
    : deviceRate_(deviceRate), channels_(channels < 1 ? 1 : channels), rate_(rate) {}

void SoundConverter::convert(std::span<const std::int16_t> interleaved,
                             std::vector<std::int16_t>& out) {
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels_);
  const auto mono = [&](std::size_t i) {
    int sum = 0;
    for (int c = 0; c < channels_; ++c)
      sum += interleaved[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
    return static_cast<double>(sum) / channels_;
  };
  if (frames == 0) return;
  if (deviceRate_ == rate_) {
    for (std::size_t i = 0; i < frames; ++i) out.push_back(static_cast<std::int16_t>(mono(i)));
    return;
  }
  const double step = static_cast<double>(deviceRate_) / rate_;
  const auto n = static_cast<double>(frames);
  double pos = at_;
  // Each output sample lies between two input samples; the one before this block's first is
  // the last of the block before.
  while (std::floor(pos) + 1 < n) {
    const auto i = static_cast<long>(std::floor(pos));
    const double a = i < 0 ? last_ : mono(static_cast<std::size_t>(i));
    const double b = mono(static_cast<std::size_t>(i + 1));
    out.push_back(
        static_cast<std::int16_t>(std::lround(a + (b - a) * (pos - static_cast<double>(i)))));
    pos += step;
  }
  at_ = pos - n;
  last_ = mono(frames - 1);
}

namespace {

// libasound prints its own words on stderr for a device it cannot find; the reason is said with
// the device instead, once, by whoever opened it.
void quietLibrary(const char*, int, const char*, int, const char*, ...) {}

// The operator's words for why a device would not open or went away.
std::string soundFailure(const std::string& device, int err) {
  switch (-err) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return device + ": no such device";
    case EBUSY: return device + ": in use by another program";
    case EACCES:
    case EPERM: return device + ": not allowed (is this user in the audio group?)";
    default: return device + ": " + snd_strerror(err);
  }
}

[[noreturn]] void failed(const std::string& device, int err) {
  throw Fault(-err == EACCES || -err == EPERM ? errc::kPermissionDenied : errc::kDeviceUnavailable,
              soundFailure(device, err));
}

class AlsaCapture final : public SoundSource {
 public:
  AlsaCapture(std::string device, int rate) : device_(std::move(device)), rate_(rate) {
    snd_lib_error_set_handler(quietLibrary);
    if (const int err =
            snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
        err < 0) {
      pcm_ = nullptr;
      failed(device_, err);
    }
    try {
      configure();
    } catch (...) {
      snd_pcm_close(pcm_);
      throw;
    }
  }
  ~AlsaCapture() override { snd_pcm_close(pcm_); }
  AlsaCapture(const AlsaCapture&) = delete;
  AlsaCapture& operator=(const AlsaCapture&) = delete;

  std::optional<double> read(std::span<std::int16_t> out, double seconds) override {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (converted_.size() < out.size()) {
      const auto left =
          std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return std::nullopt;
      const int ready = snd_pcm_wait(pcm_, static_cast<int>(std::ceil(left * 1000)));
      if (ready < 0) {
        recover(ready);
        continue;
      }
      if (ready == 0) continue;
      const snd_pcm_sframes_t n = snd_pcm_readi(pcm_, chunk_.data(), chunkFrames_);
      if (n == -EAGAIN) continue;
      if (n < 0) {
        recover(static_cast<int>(n));
        continue;
      }
      snd_pcm_sframes_t delay = 0;
      if (snd_pcm_delay(pcm_, &delay) < 0) delay = 0;
      converter_.convert(std::span(chunk_.data(), static_cast<std::size_t>(n) * channels_),
                         converted_);
      // The last sample converted was captured `delay` frames before now.
      endMs_ = epochMs() - 1000.0 * static_cast<double>(delay) / deviceRate_;
    }
    const double firstMs = endMs_ - 1000.0 * static_cast<double>(converted_.size()) / rate_;
    std::copy_n(converted_.begin(), out.size(), out.begin());
    converted_.erase(converted_.begin(), converted_.begin() + static_cast<long>(out.size()));
    return firstMs;
  }

  std::size_t overruns() const override { return overruns_; }

 private:
  void configure() {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = static_cast<unsigned>(rate_);
    unsigned channels = 1;
    // About 10 ms a period and 80 ms of buffer: the audio is taken as it comes, and a thread held
    // up for a moment loses nothing.
    snd_pcm_uframes_t period = static_cast<snd_pcm_uframes_t>(rate_ / 100);
    snd_pcm_uframes_t buffer = period * 8;
    int err = snd_pcm_hw_params_any(pcm_, hw);
    if (err >= 0) err = snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (err >= 0 && snd_pcm_hw_params_set_format(pcm_, hw, SND_PCM_FORMAT_S16_LE) < 0)
      throw Fault(errc::kDeviceUnavailable, device_ + ": it does not capture 16-bit samples");
    if (err >= 0) err = snd_pcm_hw_params_set_channels_near(pcm_, hw, &channels);
    if (err >= 0) err = snd_pcm_hw_params_set_rate_near(pcm_, hw, &rate, nullptr);
    if (err >= 0) err = snd_pcm_hw_params_set_period_size_near(pcm_, hw, &period, nullptr);
    if (err >= 0) err = snd_pcm_hw_params_set_buffer_size_near(pcm_, hw, &buffer);
    if (err >= 0) err = snd_pcm_hw_params(pcm_, hw);
    if (err < 0) failed(device_, err);
    deviceRate_ = static_cast<int>(rate);
    channels_ = channels;
    chunkFrames_ = period;
    chunk_.resize(period * channels);
    converter_ = SoundConverter(deviceRate_, static_cast<int>(channels_), rate_);
    if ((err = snd_pcm_prepare(pcm_)) < 0 || (err = snd_pcm_start(pcm_)) < 0) failed(device_, err);
  }

  // An overrun (the buffer ran over: samples lost) is counted and the capture begun again; a
  // device that went away, or will not begin again, is a fault.
  void recover(int err) {
    if (err == -EPIPE) {
      ++overruns_;
      if ((err = snd_pcm_prepare(pcm_)) >= 0 && (err = snd_pcm_start(pcm_)) >= 0) return;
    } else if (err == -ESTRPIPE) {
      if ((err = snd_pcm_prepare(pcm_)) >= 0 && (err = snd_pcm_start(pcm_)) >= 0) return;
    } else if (err == -EINTR || err == -EAGAIN) {
      return;
    }
    failed(device_, err);
  }

  std::string device_;
  int rate_;
  snd_pcm_t* pcm_ = nullptr;
  int deviceRate_ = 0;
  unsigned channels_ = 1;
  snd_pcm_uframes_t chunkFrames_ = 0;
  std::vector<std::int16_t> chunk_;
  SoundConverter converter_{1, 1, 1};
  std::vector<std::int16_t> converted_;
  double endMs_ = 0;
  std::size_t overruns_ = 0;
};

}  // namespace

std::unique_ptr<SoundSource> openSoundCard(const std::string& device, int rate) {
  return std::make_unique<AlsaCapture>(device, rate);
}

}  // namespace paragon
