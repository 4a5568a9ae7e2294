// flrig's methods on a view of the radio: what each read answers, the set each set becomes,
// and the fault for what the radio cannot do or a value it does not take.
#include "network/flrig_methods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/radio_views.h"

namespace paragon::flrig {
namespace {

using xmlrpc::Value;

RadioView usbOnA() { return testing::usbView(); }

Outcome call(const std::string& method, std::vector<Value> params = {},
             const RadioView& view = usbOnA()) {
  return handleCall({method, std::move(params)}, view);
}

std::string text(const Outcome& o) {
  if (o.kind == Outcome::Kind::Fault) return "fault " + std::to_string(o.faultCode);
  const Value& v = o.value;
  switch (v.kind) {
    case Value::Kind::String: return v.text;
    case Value::Kind::Int: return "i" + std::to_string(v.integer);
    case Value::Kind::Double: return "d" + std::to_string(static_cast<long long>(v.real));
    case Value::Kind::Array: {
      std::string out = "[";
      for (const Value& item : v.items)
        out += (item.kind == Value::Kind::Array ? "[" + std::to_string(item.items.size()) + "]"
                                                : item.text) +
               ",";
      return out + "]";
    }
    default: return "?";
  }
}

TEST(FlrigMethods, ReadsAnswerTheRadiosState) {
  RadioView view = usbOnA();
  DecodedStatus onB = view.status;
  onB.vfo = Vfo::B;
  onB.frequency = 707400;
  view.take(onB);  // VFO A's 14.250 stays as the panel last showed it
  RadioView tuning = usbOnA();
  DecodedStatus tune = tuning.status;
  tune.tuning = true;
  tune.mode = nullptr;
  tuning.take(tune);
  const struct {
    std::string method;
    const RadioView& view;
    std::string expected;
  } cases[] = {
      {"rig.get_vfo", usbOnA(), "14250000"},
      {"rig.get_vfo", view, "7074000"},
      {"rig.get_vfoA", view, "14250000"},
      {"rig.get_vfoB", usbOnA(), "0"},  // never seen: 0, and the mode of the VFO in use
      {"rig.get_modeB", usbOnA(), "USB"},
      {"rig.get_bwB", usbOnA(), "[2400,,]"},
      {"rig.get_AB", view, "B"},
      {"rig.get_mode", usbOnA(), "USB"},
      {"rig.get_mode", tuning, "USB"},  // TUNE reads as the mode it returns to
      {"rig.get_modeA", view, "USB"},   // as the panel last showed it
      {"rig.get_bw", usbOnA(), "[2400,,]"},
      {"rig.get_bws", usbOnA(), "[[6],]"},
      {"rig.get_modes", usbOnA(), "[USB,LSB,CW,AM,FM,RTTY,]"},
      {"rig.get_split", usbOnA(), "i0"},
      {"rig.get_ptt", usbOnA(), "i0"},
      {"rig.get_xcvr", usbOnA(), "PARAGON"},
      {"rig.get_info", view,
       "R:PARAGON\nT:R\nFA:14250000\nFB:7074000\nAB:B\nM:USB\nBW:2400\nSPLIT:0"},
      // What the radio has no reading of: flrig's answer for a rig without it, not a fault.
      {"rig.get_power", usbOnA(), "i0"},
      {"rig.get_maxpwr", usbOnA(), "i0"},
      {"rig.get_notch", usbOnA(), "i0"},
      {"rig.get_smeter", usbOnA(), "0"},
      {"rig.get_pwrmeter", usbOnA(), "0"},
      {"rig.get_swrmeter", usbOnA(), "0"},
      {"rig.get_sideband", usbOnA(), "fault -32601"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(call(c.method, {}, c.view)), c.expected) << c.method;
}

TEST(FlrigMethods, ARadioThatDoesNotAnswerFaultsItsReadsButNotWhatIsFixed) {
  const RadioView silent;
  EXPECT_EQ(text(call("rig.get_vfo", {}, silent)), "fault -32500");
  EXPECT_EQ(call("rig.get_vfo", {}, silent).faultText, "the radio is not answering");
  EXPECT_EQ(text(call("rig.get_xcvr", {}, silent)), "PARAGON");
  EXPECT_EQ(text(call("rig.get_modes", {}, silent)), "[USB,LSB,CW,AM,FM,RTTY,]");
  // A set is not refused here: before the first status it waits for it.
  EXPECT_EQ(call("rig.set_vfo", {Value::ofDouble(7074000)}, silent).kind, Outcome::Kind::CarryOut);
}

TEST(FlrigMethods, SetsBecomeTheRadiosSets) {
  // Frequencies as the clients send them, rounded to the radio's 10 Hz.
  for (const Value& v :
       {Value::ofDouble(7074004.6), Value::ofInt(7074005), Value::ofString(" 7074005\n")}) {
    const Outcome o = call("main.set_frequency", {v});
    ASSERT_EQ(o.kind, Outcome::Kind::CarryOut);
    EXPECT_EQ(o.set.kind, SetKind::Frequency);
    EXPECT_EQ(o.set.hz, 7074010 - (v.kind == Value::Kind::Double ? 10 : 0));
  }
  Outcome o = call("rig.set_AB", {Value::ofString("B\n        ")});
  ASSERT_EQ(o.kind, Outcome::Kind::CarryOut);
  EXPECT_EQ(o.set.vfo, 'B');
  EXPECT_EQ(o.value.text, "");
  o = call("rig.set_mode", {Value::ofString("pktlsb")});
  ASSERT_EQ(o.kind, Outcome::Kind::CarryOut);
  EXPECT_EQ(o.set.mode, findMode("LSB "));
  // A bandwidth by its passband or its place in get_bws's table, with the mode shown.
  for (const Value& v : {Value::ofInt(500), Value::ofInt(1)}) {
    o = call("rig.set_bw", {v});
    ASSERT_EQ(o.kind, Outcome::Kind::CarryOut);
    EXPECT_EQ(o.set.mode, findMode("USB "));
    EXPECT_EQ(o.set.filter, findFilter(".50"));
  }
  o = call("rig.set_split", {Value::ofInt(1)});
  ASSERT_EQ(o.kind, Outcome::Kind::CarryOut);
  EXPECT_TRUE(o.set.split);
  EXPECT_EQ(call("rig.set_vfoA", {Value::ofInt(3573000)}).set.hz, 3573000);
}

TEST(FlrigMethods, WhatTheRadioCannotTakeIsAFaultWithItsReason) {
  const struct {
    std::string method;
    std::vector<Value> params;
    int code;
  } cases[] = {
      {"rig.set_vfo", {Value::ofDouble(50e6)}, kInvalidParams},
      {"rig.set_vfo", {Value::ofDouble(50e3)}, kInvalidParams},
      {"rig.set_vfo", {Value::ofString("fourteen")}, kInvalidParams},
      {"rig.set_vfo", {}, kInvalidParams},
      {"rig.set_vfo", {Value::ofArray({})}, kInvalidParams},
      {"rig.set_vfoB", {Value::ofInt(7074000)}, kApplicationError},  // not the VFO in use
      {"rig.set_modeB", {Value::ofString("USB")}, kApplicationError},
      {"rig.set_mode", {Value::ofString("DIGU")}, kInvalidParams},
      {"rig.set_AB", {Value::ofString("C")}, kInvalidParams},
      {"rig.set_bw", {Value::ofInt(333)}, kInvalidParams},
      {"rig.set_split", {Value::ofInt(2)}, kInvalidParams},
      {"rig.set_ptt", {Value::ofInt(1)}, kApplicationError},
      {"rig.cat_string", {Value::ofString("FA;")}, kUnknownMethod},
  };
  for (const auto& c : cases) {
    const Outcome o = call(c.method, c.params);
    EXPECT_EQ(o.kind, Outcome::Kind::Fault) << c.method;
    EXPECT_EQ(o.faultCode, c.code) << c.method;
    EXPECT_FALSE(o.faultText.empty()) << c.method;
  }
  EXPECT_EQ(call("rig.set_vfo", {Value::ofDouble(50e6)}).faultText,
            "the radio tunes 100000 to 29999000 Hz");
}

TEST(FlrigMethods, ListMethodsNamesEveryOneServed) {
  const Outcome o = call("system.listMethods");
  ASSERT_EQ(o.value.kind, Value::Kind::Array);
  EXPECT_EQ(o.value.items.size(), methodNames().size());
  for (const std::string& name : methodNames())
    EXPECT_NE(call(name, {Value::ofInt(0)}).faultCode, kUnknownMethod) << name;
}

}  // namespace
}  // namespace paragon::flrig
