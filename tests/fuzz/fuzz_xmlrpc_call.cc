// An XML-RPC call of any bytes: parsed or refused with a reason, never a crash; a call parsed
// names its method, every response written for it ends its document, and flrig's methods
// answer it, fault it with a reason, or give a set the radio can take.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "network/flrig_methods.h"
#include "network/xmlrpc_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon::xmlrpc;
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto call = parseCall(xml, why);
  FUZZ_CHECK(call.has_value() == why.empty());
  if (!call) return 0;
  FUZZ_CHECK(!call->method.empty());
  for (const Value& v : call->params) FUZZ_CHECK(response(v).ends_with("</methodResponse>\n"));
  FUZZ_CHECK(fault(-1, call->method).ends_with("</methodResponse>\n"));
  paragon::RadioView view;
  view.known = size % 2 == 0;  // a radio that answers, and one that does not
  view.status.frequency = 1425000;
  const paragon::flrig::Outcome o = paragon::flrig::handleCall(*call, view);
  using Kind = paragon::flrig::Outcome::Kind;
  if (o.kind == Kind::Fault) FUZZ_CHECK(!o.faultText.empty());
  if (o.kind == Kind::CarryOut && o.set.kind == paragon::SetKind::Frequency)
    FUZZ_CHECK(o.set.hz >= paragon::rig::kLowestHz && o.set.hz <= paragon::rig::kHighestHz);
  return 0;
}
