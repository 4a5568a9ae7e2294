// paragon-sim's receive audio read from its FIFO as a sound card's reader would: paced at 48 kHz,
// the carrier's beat tone following the dial, silence while the radio is silent, and a reader
// that leaves and comes back served again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/sim_process.h"
#include "support/temp_dir.h"
#include "support/tone_share.h"

namespace paragon::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The samples that arrive in `seconds`.
std::vector<std::int16_t> readFor(int fd, double seconds) {
  std::vector<std::int16_t> samples;
  std::string bytes;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return samples;
}

TEST(SimAudio, TheFifoCarriesTheCarriersToneAtThePaceOfRealTime) {
  testing::TempDir dir;
  const std::string fifo = std::string(dir.path) + "/audio";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SimProcess sim(dir.path, {"--audio", fifo, "--carrier", "14.2507"});  // the dial on 14.250 USB
  int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  readFor(fd, 0.2);
  const std::vector<std::int16_t> second = readFor(fd, 1.0);
  // Paced: about a second's samples (what the FIFO held at the start comes on top).
  EXPECT_GT(second.size(), 48000u * 9 / 10);
  EXPECT_LT(second.size(), 48000u * 13 / 10);
  EXPECT_GT(testing::toneShare(second, 700), 0.8);
  sim.control("dial +500");
  readFor(fd, 0.3);
  EXPECT_GT(testing::toneShare(readFor(fd, 0.3), 200), 0.8);
  sim.control("silent");
  readFor(fd, 0.3);
  for (std::int16_t x : readFor(fd, 0.2)) ASSERT_EQ(x, 0);
  sim.control("normal");
  // The reader leaves; the next one is served.
  ::close(fd);
  fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_GT(testing::toneShare(readFor(fd, 0.5), 200), 0.8);
  ::close(fd);
}

}  // namespace
}  // namespace paragon::e2e
