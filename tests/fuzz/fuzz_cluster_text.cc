// A DX-cluster node's bytes of any kind: the text lines are bounded and hold no control byte,
// telnet's replies only refuse, and a spot read from them is within the radio's range.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "network/dx_spots.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  NodeText text;
  std::string replies;
  // Fed in two pieces, as reads split it.
  auto lines = text.feed(bytes.substr(0, size / 2), replies);
  for (auto& l : text.feed(bytes.substr(size / 2), replies)) lines.push_back(l);
  FUZZ_CHECK(replies.size() % 3 == 0);
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.size() <= NodeText::kLongestLine);
    for (const char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    if (const auto spot = readSpotLine(line)) {
      FUZZ_CHECK(spot->hz >= 100000 && spot->hz <= 29999990);
      FUZZ_CHECK(!spot->call.empty() && spot->comment.size() <= 80);
    }
  }
  (void)readSpotLine(bytes);
  (void)asksForCall(bytes);
  return 0;
}
