// The status decoder on any 30 bytes the line may bring, in both programs' forms.
#include <algorithm>

#include "console/torvek_form.h"
#include "fuzz/fuzz_target.h"
#include "radio/status_dump.h"
#include "utility/veltran_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  StatusDump dump;
  std::copy_n(data, std::min<std::size_t>(size, kStatusLength), dump.bytes.begin());
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    DecodedStatus status;
    decodeStatus(dump, status, *form);
    FUZZ_CHECK(status.frequencyText.size() == 9);
    FUZZ_CHECK(status.tagText.size() == 7);
    FUZZ_CHECK(status.displayText == " TAG " || status.displayText == "TIME" ||
               status.displayText == "DATE");
    FUZZ_CHECK(displaySelection(status.displayText, " TAG ").size() <= 2);
  }
  return 0;
}
