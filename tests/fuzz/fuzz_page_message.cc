// A browser station page's message of any bytes: a set the radio can take, or refused with a
// reason; never a crash. The same bytes as a login form and a Cookie header.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "web/form_fields.h"
#include "web/page_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RadioView view;
  view.known = size % 2 == 0;
  view.status.frequency = 1425000;
  view.status.mode = findMode("USB ");
  std::string why;
  const auto set = web::pageSetOfText(text, view, why);
  FUZZ_CHECK(set.has_value() == why.empty());
  if (set && (set->kind == SetKind::Frequency || set->kind == SetKind::Step))
    FUZZ_CHECK(set->hz >= kLowestHz && set->hz <= kHighestShownHz);
  FUZZ_CHECK(!web::stateMessage(view, std::string(text.substr(0, 10)), 1).empty());
  FUZZ_CHECK(web::formField(text, "user").size() <= size);
  FUZZ_CHECK(web::cookieValue(text, "paragon_session").size() <= size);
  return 0;
}
