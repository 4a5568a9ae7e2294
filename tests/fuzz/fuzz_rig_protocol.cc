// A network line of any bytes: every answer ends with a newline, an extended one with its RPRT
// record, and a set the server would carry out is one the radio's entry can take.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "network/rig_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  using namespace paragon::rig;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto request = parseRequest(line);
  if (!request) return 0;
  RadioView view;
  view.known = size % 2 == 0;
  view.status.frequency = 1425000;
  view.status.mode = findMode("USB ");
  view.status.filter = findFilter("2.4");
  const Outcome o = handleRequest(*request, view);
  if (o.kind == Outcome::Kind::Answer) {
    FUZZ_CHECK(!o.text.empty() && o.text.back() == '\n');
    if (request->separator != 0) FUZZ_CHECK(o.text.find("RPRT ") != std::string::npos);
  }
  if (o.kind == Outcome::Kind::CarryOut) {
    const RadioSet& s = o.set;
    if (s.kind == SetKind::Frequency)
      FUZZ_CHECK(s.hz % 10 == 0 && s.hz >= 100000 && s.hz <= 29999000);
    if (s.kind == SetKind::Mode) FUZZ_CHECK(s.mode != nullptr);
    FUZZ_CHECK(setAnswer(*request, kOk).back() == '\n');
  }
  return 0;
}
