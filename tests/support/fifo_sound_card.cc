// The tests' sound card: an ALSA capture device (an I/O plugin of libasound, loaded as a USB
// card's driver would be) that gives what paragon-sim --audio writes to a FIFO, at the pace it
// is written: mono signed 16-bit at 48 kHz. When the simulator's writer goes, the device goes
// with it ("No such device"), as a USB card pulled out; opened again, it waits a moment for a
// writer and is there again once one writes. A test names it in an ALSA configuration of its own:
//
//   pcm_type.paragon_fifo { lib "/path/libasound_module_pcm_paragon_fifo.so" }
//   pcm.radio { type paragon_fifo path "/tmp/x/audio.fifo" }
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned kRate = 48000;
constexpr int kWriterWaitMs = 1000;  // for the simulator to open the FIFO and write

struct FifoCard {
  snd_pcm_ioplug_t io{};
  int fd = -1;
  std::vector<std::int16_t> ring;  // the device's buffer, as a card's DMA fills it
  snd_pcm_uframes_t pending = 0;   // frames taken that the pointer has not yet said
  bool gone = false;               // the writer went: the device is no more
};

FifoCard& card(snd_pcm_ioplug_t* io) { return *static_cast<FifoCard*>(io->private_data); }

// What the FIFO holds, into the buffer's free room; the rest waits in the FIFO, where the
// writer's next blocks are lost once it is full, as a card's are when nobody reads them.
void take(FifoCard& c) {
  const snd_pcm_uframes_t size = c.io.buffer_size;
  if (c.ring.size() != size) c.ring.assign(size, 0);
  const snd_pcm_uframes_t held =
      snd_pcm_ioplug_avail(&c.io, c.io.hw_ptr, c.io.appl_ptr) + c.pending;
  snd_pcm_uframes_t room = held < size ? size - held : 0;
  // Less than a buffer between two pointers, so that the library reads the move as it was.
  if (room > size / 2) room = size / 2;
  std::int16_t block[512];
  while (room > 0) {
    const snd_pcm_uframes_t want = room < 512 ? room : 512;
    const ssize_t n = ::read(c.fd, block, want * 2);
    if (n == 0) {
      c.gone = true;
      return;
    }
    if (n < 0) return;  // EAGAIN: nothing more now
    const auto frames = static_cast<snd_pcm_uframes_t>(n / 2);
    const snd_pcm_uframes_t at = (c.io.hw_ptr + c.pending) % size;
    for (snd_pcm_uframes_t i = 0; i < frames; ++i) c.ring[(at + i) % size] = block[i];
    c.pending += frames;
    room -= frames;
  }
}

int start(snd_pcm_ioplug_t* io) {
  // What waited in the FIFO before the start is stale: gone, as a card's buffer starts empty.
  std::int16_t block[512];
  while (::read(card(io).fd, block, sizeof block) > 0) {
  }
  card(io).pending = 0;
  return 0;
}

int stop(snd_pcm_ioplug_t*) { return 0; }

snd_pcm_sframes_t pointer(snd_pcm_ioplug_t* io) {
  FifoCard& c = card(io);
  if (io->state == SND_PCM_STATE_RUNNING && !c.gone) take(c);
  if (c.gone) {
    snd_pcm_ioplug_set_state(io, SND_PCM_STATE_DISCONNECTED);
    return -ENODEV;
  }
  // The library moves its pointer on by what was taken since the last time.
  const snd_pcm_uframes_t at = (io->hw_ptr + c.pending) % io->buffer_size;
  c.pending = 0;
  return static_cast<snd_pcm_sframes_t>(at);
}

snd_pcm_sframes_t transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                           snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
  FifoCard& c = card(io);
  auto* to = static_cast<std::int16_t*>(areas[0].addr) + areas[0].first / 16 + offset;
  const snd_pcm_uframes_t at = io->appl_ptr % io->buffer_size;
  for (snd_pcm_uframes_t i = 0; i < size; ++i) to[i] = c.ring[(at + i) % io->buffer_size];
  return static_cast<snd_pcm_sframes_t>(size);
}

int prepare(snd_pcm_ioplug_t* io) { return card(io).gone ? -ENODEV : 0; }

int pollRevents(snd_pcm_ioplug_t* io, struct pollfd* pfd, unsigned int, unsigned short* revents) {
  FifoCard& c = card(io);
  *revents = 0;
  if (pfd[0].revents & POLLHUP) c.gone = true;
  if (c.gone) {
    snd_pcm_ioplug_set_state(io, SND_PCM_STATE_DISCONNECTED);
    *revents = POLLERR;
  } else if (pfd[0].revents & POLLIN) {
    *revents = POLLIN;
  }
  return 0;
}

int closeCard(snd_pcm_ioplug_t* io) {
  FifoCard* c = &card(io);
  if (c->fd >= 0) ::close(c->fd);
  delete c;
  return 0;
}

const snd_pcm_ioplug_callback_t kCallbacks = [] {
  snd_pcm_ioplug_callback_t cb{};
  cb.start = start;
  cb.stop = stop;
  cb.pointer = pointer;
  cb.transfer = transfer;
  cb.prepare = prepare;
  cb.poll_revents = pollRevents;
  cb.close = closeCard;
  return cb;
}();

// The FIFO, once its writer is there: a device without one is no device.
int openFifo(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -errno;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, kWriterWaitMs) <= 0 || !(p.revents & POLLIN)) {
    ::close(fd);
    return -ENODEV;
  }
  return fd;
}

}  // namespace

extern "C" SND_PCM_PLUGIN_DEFINE_FUNC(paragon_fifo) {
  (void)root;
  std::string path;
  snd_config_iterator_t i, next;
  snd_config_for_each(i, next, conf) {
    snd_config_t* n = snd_config_iterator_entry(i);
    const char* id = nullptr;
    if (snd_config_get_id(n, &id) < 0) continue;
    if (!std::strcmp(id, "comment") || !std::strcmp(id, "type") || !std::strcmp(id, "hint"))
      continue;
    const char* value = nullptr;
    if (!std::strcmp(id, "path") && snd_config_get_string(n, &value) >= 0) {
      path = value;
      continue;
    }
    return -EINVAL;
  }
  if (path.empty() || stream != SND_PCM_STREAM_CAPTURE) return -EINVAL;
  const int fd = openFifo(path);
  if (fd < 0) return fd;
  auto* c = new FifoCard;
  c->fd = fd;
  c->io.version = SND_PCM_IOPLUG_VERSION;
  c->io.name = "paragon-sim's audio";
  c->io.callback = &kCallbacks;
  c->io.private_data = c;
  c->io.poll_fd = fd;
  c->io.poll_events = POLLIN;
  c->io.mmap_rw = 0;
  if (const int err = snd_pcm_ioplug_create(&c->io, name, stream, mode); err < 0) {
    ::close(fd);
    delete c;
    return err;
  }
  const unsigned access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
  const unsigned format[] = {SND_PCM_FORMAT_S16_LE};
  snd_pcm_ioplug_set_param_list(&c->io, SND_PCM_IOPLUG_HW_ACCESS, 1, access);
  snd_pcm_ioplug_set_param_list(&c->io, SND_PCM_IOPLUG_HW_FORMAT, 1, format);
  snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 1);
  snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_RATE, kRate, kRate);
  snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 480, 19200);
  snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
  *pcmp = c->io.pcm;
  return 0;
}

SND_PCM_PLUGIN_SYMBOL(paragon_fifo)
