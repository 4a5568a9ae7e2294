// Each front's syntax translated into the radio's own commands and its answers rendered from
// them: rigctld's lines, flrig's XML-RPC calls and the page's messages, each as a table of what
// a client sends, the typed set it becomes, and what it is answered once the set is done or the
// radio is busy.
#include <gtest/gtest.h>

#include <string>

#include "network/flrig_methods.h"
#include "network/rig_protocol.h"
#include "radio/radio_commands.h"
#include "support/radio_views.h"
#include "web/page_messages.h"

namespace paragon {
namespace {

struct Expected {
  SetKind kind;
  long long hz = 0;
  const char* mode = nullptr;    // the mode's name, or none
  const char* filter = nullptr;  // the filter's text, or none
  char vfo = 0;
  bool split = false;
};

void expectSet(const RadioSet& s, const Expected& e, const std::string& sent) {
  EXPECT_EQ(s.kind, e.kind) << sent;
  EXPECT_EQ(s.hz, e.hz) << sent;
  EXPECT_EQ(s.mode, e.mode ? modeNamed(e.mode) : nullptr) << sent;
  EXPECT_EQ(s.filter, e.filter ? findFilter(e.filter) : nullptr) << sent;
  EXPECT_EQ(s.vfo, e.vfo) << sent;
  EXPECT_EQ(s.split, e.split) << sent;
}

TEST(FrontTranslation, RigctldLinesBecomeTypedSetsAnsweredInRprtNumbers) {
  const RadioView view = testing::usbView();
  const struct {
    const char* line;
    Expected set;
  } cases[] = {
      {"F 7074000", {SetKind::Frequency, 7'074'000}},
      {"\\set_freq 14250004.7", {SetKind::Frequency, 14'250'000}},
      {"M CW 500", {SetKind::Mode, 0, "CW", ".50"}},
      {"M PKTUSB -1", {SetKind::Mode, 0, "USB"}},
      {"V VFOB", {SetKind::Vfo, 0, nullptr, nullptr, 'B'}},
      {"S 1 VFOB", {SetKind::Split, 0, nullptr, nullptr, 0, true}},
  };
  for (const auto& c : cases) {
    const auto request = rig::parseRequest(c.line);
    ASSERT_TRUE(request) << c.line;
    const rig::Outcome o = rig::handleRequest(*request, view);
    ASSERT_EQ(o.kind, rig::Outcome::Kind::CarryOut) << c.line;
    expectSet(o.set, c.set, c.line);
    EXPECT_EQ(rig::setAnswer(*request, kSetDone), "RPRT 0\n") << c.line;
    EXPECT_EQ(rig::setAnswer(*request, kSetBusy), "RPRT -14\n") << c.line;
  }
}

TEST(FrontTranslation, XmlRpcCallsBecomeTypedSetsAnsweredAsValuesOrFaults) {
  const RadioView view = testing::usbView();
  using xmlrpc::Value;
  const struct {
    const char* method;
    Value param;
    Expected set;
  } cases[] = {
      {"rig.set_frequency", Value::ofDouble(7074000.0), {SetKind::Frequency, 7'074'000}},
      {"rig.set_vfo", Value::ofDouble(21074000.0), {SetKind::Frequency, 21'074'000}},
      {"rig.set_mode", Value::ofString("LSB"), {SetKind::Mode, 0, "LSB"}},
      {"rig.set_bw", Value::ofInt(500), {SetKind::Mode, 0, "USB", ".50"}},
      {"rig.set_AB", Value::ofString("B"), {SetKind::Vfo, 0, nullptr, nullptr, 'B'}},
      {"rig.set_split", Value::ofInt(1), {SetKind::Split, 0, nullptr, nullptr, 0, true}},
  };
  for (const auto& c : cases) {
    const flrig::Outcome o = flrig::handleCall({c.method, {c.param}}, view);
    ASSERT_EQ(o.kind, flrig::Outcome::Kind::CarryOut) << c.method;
    expectSet(o.set, c.set, c.method);
  }
  EXPECT_EQ(flrig::setFaultText(kSetBusy),
            "the operator is using the radio's panel: try again shortly");
}

TEST(FrontTranslation, APagesMessagesBecomeTypedSets) {
  const RadioView view = testing::usbView(100);
  const struct {
    const char* message;
    Expected set;
  } cases[] = {
      {R"({"what":"frequency","mhz":"7.074"})", {SetKind::Frequency, 7'074'000}},
      {R"({"what":"step","up":true})", {SetKind::Step, 14'250'100}},
      {R"({"what":"mode","mode":"AM"})", {SetKind::Mode, 0, "AM"}},
      {R"({"what":"filter","filter":"6.0"})", {SetKind::Mode, 0, "USB", "6.0"}},
      {R"({"what":"vfo","vfo":"B"})", {SetKind::Vfo, 0, nullptr, nullptr, 'B'}},
      {R"({"what":"split","on":true})", {SetKind::Split, 0, nullptr, nullptr, 0, true}},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto set = web::pageSetOfText(c.message, view, why);
    ASSERT_TRUE(set) << c.message << ": " << why;
    expectSet(*set, c.set, c.message);
  }
}

}  // namespace
}  // namespace paragon
