#pragma once
// The receive audio for the pages, on a thread of its own: taken from the sound card, encoded
// once, framed, and handed on to whoever sends it to the pages that listen (the browser
// station), with the state the pages say. A device that will not open, or goes away while it
// plays (a USB card pulled out), is tried again every few seconds and the audio resumes by
// itself; what went wrong is said once in the log and on the pages; overruns are counted and
// said at most once a minute. It never waits on the radio's thread, nor that on it.
//
// Threads: the owner makes and destroys it; `frames`, `states` and `log` are called on its own.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/sound_capture.h"
#include "platform/wakeup.h"

namespace paragon::audio {

// What the pages say of the station's audio: on, or why there is none.
struct AudioState {
  bool on = false;
  std::string words;  // when off: "No audio from the station: hw:1,0: no such device; ..."
  bool operator==(const AudioState&) const = default;
};

// The pages' words when paragon-rigd was started without audio.
AudioState noAudioAsked();

struct FeedTiming {
  double retrySeconds = 5;     // between tries of a device that failed
  double silentSeconds = 2;    // a device that gives nothing this long has gone
  double overrunSeconds = 60;  // overruns are said at most this often
};

class AudioFeed {
 public:
  using Frames = std::function<void(std::string frame)>;
  using States = std::function<void(const AudioState&)>;
  using Log = std::function<void(const std::string&)>;

  AudioFeed(std::string device, SoundOpener open, Frames frames, States states, Log log,
            FeedTiming timing = {});
  ~AudioFeed();
  AudioFeed(const AudioFeed&) = delete;
  AudioFeed& operator=(const AudioFeed&) = delete;

 private:
  void run();
  // Captures and sends until the device fails (a Fault) or the feed stops; `sounded` once the
  // first frame is sent.
  void play(SoundSource& source, bool& sounded);
  void say(const AudioState& state);

  const std::string device_;
  SoundOpener open_;
  Frames frames_;
  States states_;
  Log log_;
  const FeedTiming timing_;
  std::uint32_t sequence_ = 0;  // on across reopenings: a page reads the gap as a gap
  AudioState said_;
  std::string problem_;  // said once, until it changes or the audio comes back
  bool played_ = false;  // the audio came once
  Wakeup stop_;
  std::thread thread_;  // last: it uses everything above
};

}  // namespace paragon::audio
