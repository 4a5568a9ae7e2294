// An XML-RPC call of any bytes: parsed or refused with a reason, never a crash; a call parsed
// names its method, and every response written for it ends its document.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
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
  return 0;
}
