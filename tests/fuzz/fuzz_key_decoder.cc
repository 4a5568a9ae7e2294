// The key decoder on any bytes a terminal may send: every key it gives is a plain code or a
// zero followed by a scan code, and it always finishes.
#include <deque>

#include "fuzz/fuzz_target.h"
#include "platform/key_decoder.h"

namespace {

struct Bytes : paragon::KeySource {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  Bytes(const std::uint8_t* d, std::size_t s) : data(d), size(s) {}
  int get(int) override { return at < size ? data[at++] : -1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  KeyDecoder decoder({{0x102, {true, scan::kDown}}, {0x109, {true, scan::kF1}}});
  Bytes source(data, size);
  std::deque<std::uint8_t> out;
  std::size_t calls = 0;
  while (decoder.decode(source, 0, out)) FUZZ_CHECK(++calls <= size + 1);
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] == 0) FUZZ_CHECK(++i < out.size());  // an extended key always has its scan code
  return 0;
}
