#pragma once
// The receive audio from a sound card: the radio's audio reaches the PC through one (a USB
// sound interface beside the serial adapter), and is taken through libasound from a device as
// `arecord -L` names it ("default", "hw:1,0", "plughw:CARD=Device"), mono, at the rate the
// encoder takes (the device's own rate resampled when it offers no other).
//
// Threads: one thread makes, reads and destroys a capture.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace paragon {

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // Fills `out` with the next samples, waiting at most `seconds`: the capture time of the first
  // of them (milliseconds since the epoch), or nothing when they did not come in time (what came
  // is kept for the next call). Raises Fault when the device fails or goes (a USB card pulled).
  virtual std::optional<double> read(std::span<std::int16_t> out, double seconds) = 0;
  // How often the device's buffer ran over (samples lost because they were not taken in time).
  virtual std::size_t overruns() const = 0;
};

// Opens a device for capture; raises Fault with the reason when it cannot.
using SoundOpener = std::function<std::unique_ptr<SoundSource>(const std::string& device)>;

// The device through libasound, at `rate` samples a second.
std::unique_ptr<SoundSource> openSoundCard(const std::string& device, int rate);

// The device's samples as the encoder takes them: its channels mixed to one, its rate made
// `rate` (by linear interpolation, which is enough for a receiver's audio below 3 kHz).
class SoundConverter {
 public:
  SoundConverter(int deviceRate, int channels, int rate);
  // The mono samples of `interleaved` (whole frames of the device's channels) at the rate.
  void convert(std::span<const std::int16_t> interleaved, std::vector<std::int16_t>& out);

 private:
  int deviceRate_, channels_, rate_;
  double at_ = 0;    // where the next output sample falls, in input samples from `last_`
  double last_ = 0;  // the input sample before the ones given now
};

}  // namespace paragon
