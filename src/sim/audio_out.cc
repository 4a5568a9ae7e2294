#include "sim/audio_out.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>

namespace paragon::sim {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBlock = std::chrono::milliseconds(10);
constexpr int kBlockSamples = kAudioRate / 100;
// A FIFO without a reader is tried again this often.
constexpr auto kReaderRetry = std::chrono::milliseconds(100);

bool isFifo(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0 && S_ISFIFO(s.st_mode);
}

}  // namespace

AudioOut::AudioOut(std::string path, std::vector<long long> carriersHz)
    : path_(std::move(path)), audio_(std::move(carriersHz)), thread_([this] { run(); }) {}

AudioOut::~AudioOut() {
  stop_ = true;
  thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

void AudioOut::set(const VfoSetting& heard, bool silent) {
  const std::lock_guard<std::mutex> hold(mutex_);
  heard_ = heard;
  silent_ = silent;
}

// A FIFO opens only once a reader has it (and without blocking the radio meanwhile); another
// path is created or appended to.
bool AudioOut::open() {
  if (isFifo(path_))
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  else
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

void AudioOut::run() {
  std::vector<std::int16_t> block(kBlockSamples);
  std::vector<unsigned char> bytes(block.size() * 2);
  auto next = Clock::now();
  auto retryAt = next;
  while (!stop_) {
    next += kBlock;
    // Behind by more than a second (the host was suspended): the pace starts again from now.
    if (Clock::now() - next > std::chrono::seconds(1)) next = Clock::now();
    if (!plugged_ && fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (plugged_ && fd_ < 0 && Clock::now() >= retryAt && !open())
      retryAt = Clock::now() + kReaderRetry;
    if (fd_ >= 0) {
      VfoSetting heard;
      bool silent = false;
      {
        const std::lock_guard<std::mutex> hold(mutex_);
        heard = heard_;
        silent = silent_;
      }
      audio_.render(heard, silent, block);
      for (std::size_t i = 0; i < block.size(); ++i) {
        const auto v = static_cast<std::uint16_t>(block[i]);
        bytes[2 * i] = static_cast<unsigned char>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
      }
      // A block is below PIPE_BUF: a FIFO takes it whole or not at all. A reader that is behind
      // loses it; one that left closes the FIFO, which is opened again for the next reader.
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno != EAGAIN && errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        retryAt = Clock::now() + kReaderRetry;
      }
    }
    std::this_thread::sleep_until(next);
  }
}

}  // namespace paragon::sim
