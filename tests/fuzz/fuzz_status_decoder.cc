// The status decoder on any 30 bytes the line may bring, in both programs' forms.
#include <algorithm>

#include "console/torvek_form.h"
#include "fuzz/fuzz_target.h"
#include "radio/status_dump.h"
#include "radio/status_texts.h"
#include "utility/veltran_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  StatusDump dump;
  // Input past kStatusLength is ignored and a shorter one fills only the front of the dump, so no
  // length is turned away.
  std::copy_n(data, std::min<std::size_t>(size, kStatusLength), dump.bytes.begin());
  for (const ProgramForm* form : {&torvekForm(), &veltranForm()}) {
    DecodedStatus status;
    decodeStatus(dump, status);
    // The widths must hold for any bits: 9 characters here, as in 14.250.00. Only the tag and date
    // texts depend on the form; decodeStatus does not take it.
    FUZZ_CHECK(frequencyText(status).size() == 9);
    FUZZ_CHECK(tagText(status, form->statusDecoding).size() == 7);
    FUZZ_CHECK(dateText(status, form->statusDecoding).size() == 8);
    FUZZ_CHECK(offsetText(status).size() == 6);
    FUZZ_CHECK(filterText(status).size() == 3);
    FUZZ_CHECK(displaySelection(status.display, ClockDisplay::Tag).size() <= 2);
  }
  return 0;
}
