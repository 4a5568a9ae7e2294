// What a page of the browser station asks for, checked as the console checks its operator's
// keys, and the state it is sent.
#include "web/page_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "support/radio_views.h"
#include "web/form_fields.h"

namespace paragon::web {
namespace {

RadioView usb() { return testing::usbView(100); }

TEST(PageMessages, SetsAsThePageAsksForThem) {
  std::string why;
  auto set =
      pageSetOfText(R"({"type":"set","id":1,"what":"frequency","mhz":"21.074"})", usb(), why);
  ASSERT_TRUE(set) << why;
  EXPECT_EQ(set->kind, SetKind::Frequency);
  EXPECT_EQ(set->hz, 21074000);
  set = pageSetOfText(R"({"what":"frequency","mhz":".1"})", usb(), why);
  ASSERT_TRUE(set) << why;
  EXPECT_EQ(set->hz, 100000);
  set = pageSetOfText(R"({"what":"frequency","mhz":"7.0740049"})", usb(), why);
  ASSERT_TRUE(set) << why;
  EXPECT_EQ(set->hz, 7074000);  // rounded to the tens of hertz, as F is
  // Half up, from the digits as typed.
  for (const auto& [mhz, hz] : {std::pair{"7.074005", 7074010LL},
                                {"14", 14000000LL},
                                {"29.999", 29999000LL},
                                {"3.", 3000000LL}}) {
    set = pageSet(json{{"what", "frequency"}, {"mhz", mhz}}, usb(), why);
    ASSERT_TRUE(set) << mhz << ": " << why;
    EXPECT_EQ(set->hz, hz) << mhz;
  }
  set = pageSetOfText(R"({"what":"step","up":true})", usb(), why);
  ASSERT_TRUE(set) << why;
  EXPECT_EQ(set->kind, SetKind::Step);
  EXPECT_EQ(set->hz, 14250100);  // by the step shown
  set = pageSetOfText(R"({"what":"step","up":false})", usb(), why);
  EXPECT_EQ(set->hz, 14249900);
  set = pageSetOfText(R"({"what":"filter","filter":".50"})", usb(), why);
  ASSERT_TRUE(set) << why;
  EXPECT_EQ(set->mode, findMode("USB "));
  EXPECT_EQ(set->filter, findFilter(".50"));
  set = pageSetOfText(R"({"what":"mode","mode":"CW"})", usb(), why);
  EXPECT_EQ(set->mode, findMode("CW  "));
  set = pageSetOfText(R"({"what":"vfo","vfo":"B"})", usb(), why);
  EXPECT_EQ(set->vfo, 'B');
  set = pageSetOfText(R"({"what":"split","on":true})", usb(), why);
  EXPECT_TRUE(set->split);
  set = pageSetOfText(R"({"what":"store","channel":"07"})", usb(), why);
  ASSERT_TRUE(set) << why;
  EXPECT_EQ(set->kind, SetKind::Store);
  EXPECT_EQ(set->channel, 7);
  set = pageSetOfText(R"({"what":"clock","hour":23,"minute":59})", usb(), why);
  ASSERT_TRUE(set) << why;
  EXPECT_EQ(set->hour * 100 + set->minute, 2359);
}

TEST(PageMessages, WhatTheConsoleWouldRefuseIsRefusedWithItsReason) {
  const struct {
    std::string message;
    const char* reason;
  } cases[] = {
      {R"({"what":"frequency","mhz":"30"})", "frequencies are 0.1 to 29.999 MHz"},
      {R"({"what":"frequency","mhz":"0.05"})", "frequencies are 0.1 to 29.999 MHz"},
      {R"({"what":"frequency","mhz":"1.2.3"})", "frequencies are 0.1 to 29.999 MHz"},
      {R"({"what":"frequency","mhz":"."})", "frequencies are 0.1 to 29.999 MHz"},
      {R"({"what":"frequency","mhz":"29.999005"})", "frequencies are 0.1 to 29.999 MHz"},
      {R"({"what":"frequency","mhz":"-7"})", "frequencies are 0.1 to 29.999 MHz"},
      {R"({"what":"frequency","mhz":"14,074"})", "use a point: 14.074"},
      {R"({"what":"frequency","mhz":"14,0,74"})", "frequencies are 0.1 to 29.999 MHz"},
      {R"({"what":"frequency","mhz":7})", "frequencies are 0.1 to 29.999 MHz"},
      {R"({"what":"mode","mode":"DIGU"})", "the radio's modes are USB LSB CW AM FM RTTY"},
      {R"({"what":"filter","filter":"3.0"})", "the radio's filters are 6.0, 2.4, 1.8, .50 and .25"},
      {R"({"what":"vfo","vfo":"C"})", "the VFO is A or B"},
      {R"({"what":"recall","channel":"62"})", "memory channels are 00 to 61"},
      {R"({"what":"store","channel":"-1"})", "memory channels are 00 to 61"},
      {R"({"what":"store","channel":7})", "memory channels are 00 to 61"},
      {R"({"what":"clock"})", "no time to set"},
      {R"({"what":"clock","hour":24,"minute":0})", "no time to set"},
      {R"({"what":"transmit"})", "no such control"},
      {R"([1,2])", "no message of the station"},
      {"not json", "no message of the station"},
      // Nested past the bound: refused before a value of it is built.
      {std::string(7000, '[') + std::string(7000, ']'), "no message of the station"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(pageSetOfText(c.message, usb(), why)) << c.message;
    EXPECT_EQ(why, c.reason) << c.message;
  }
  std::string why;
  // Sixteen deep is taken; seventeen is not, and brackets inside a text are no nesting.
  const auto nested = [](int depth, const std::string& inside) {
    std::string text;
    for (int i = 1; i < depth; ++i) text += "{\"a\":";
    text += "[" + inside + "]";
    for (int i = 1; i < depth; ++i) text += "}";
    return text;
  };
  EXPECT_FALSE(pageJson(nested(16, R"("[[[[\"[[[")")).is_discarded());
  EXPECT_TRUE(pageJson(nested(17, "1"), &why).is_discarded());
  EXPECT_EQ(why, "nested deeper than 16");
  EXPECT_FALSE(pageSetOfText(R"({"what":"step","up":true})", RadioView{}, why));
  EXPECT_EQ(why, "the radio is not answering");
}

TEST(PageMessages, TheStateIsTypedAsTheDumpShowedIt) {
  const json state = json::parse(stateMessage(usb(), "W1AW", 1));
  EXPECT_EQ(state["type"], "state");
  EXPECT_EQ(state["known"], true);
  EXPECT_EQ(state["hz"], 14'250'000);
  EXPECT_EQ(state["vfo"], "A");
  EXPECT_EQ(state["vfoAHz"], 14'250'000);
  EXPECT_TRUE(state["vfoBHz"].is_null());
  EXPECT_EQ(state["mode"], "USB");
  EXPECT_EQ(state["filter"], "2.4");
  EXPECT_EQ(state["stepHz"], 100);
  EXPECT_TRUE(state["offsetHz"].is_null());
  // No channel shown is no channel (not "63").
  EXPECT_TRUE(state["channel"].is_null());
  EXPECT_EQ(state["call"], "W1AW");
  // Where the band plan puts it, and its advice: USB at 14.250 is in 20 m's voice segment.
  EXPECT_EQ(state["band"], "20 m");
  EXPECT_EQ(state["segment"], "voice");
  EXPECT_EQ(state["warning"], "");
  RadioView cw = usb();
  cw.status.frequency = 1403000;
  EXPECT_EQ(json::parse(stateMessage(cw, "W1AW", 1))["warning"], "14.030 USB: in the CW segment");
  cw.status.frequency = 725000;
  const json outside = json::parse(stateMessage(cw, "W1AW", 2));
  EXPECT_EQ(outside["segment"], "voice");  // Region 2's 40 m goes to 7.300
  const json beside = json::parse(stateMessage(cw, "W1AW", 1));
  EXPECT_TRUE(beside["band"].is_null());
  EXPECT_EQ(beside["broadcast"], "41 m");  // Region 1's 7.250 is broadcasting's
  const json silent = json::parse(stateMessage(RadioView{}, "W1AW", 1));
  EXPECT_EQ(silent["known"], false);
  EXPECT_FALSE(silent.contains("hz"));

  RadioView view = usb();
  DecodedStatus& s = view.status;
  s.channel = 7;
  s.tuning = true;
  s.filter = nullptr;
  s.offset = OffsetSide::Minus;
  s.offsetSize = 60;
  s.offsetUse = OffsetUse::Transmit;
  s.hour = {0x09};
  s.minute = {0x05};
  const json tuned = json::parse(stateMessage(view, "W1AW", 1));
  EXPECT_EQ(tuned["channel"], 7);
  EXPECT_EQ(tuned["tuning"], true);
  EXPECT_TRUE(tuned["mode"].is_null());
  EXPECT_TRUE(tuned["filter"].is_null());
  EXPECT_EQ(tuned["offsetHz"], -600'000);
  EXPECT_EQ(tuned["offsetUse"], "TX");
  EXPECT_EQ(tuned["time"], json::parse("[9,5,0]"));
  s.channel = kScratchPadChannel;
  EXPECT_EQ(json::parse(stateMessage(view, "", 1))["scratchPad"], true);
}

TEST(PageMessages, TheHelloNamesTheRadiosModesAndFilters) {
  const json hello = json::parse(helloMessage("alice", "control", 1));
  EXPECT_EQ(hello["modes"], json::parse(R"(["USB","LSB","CW","AM","FM","RTTY"])"));
  EXPECT_EQ(hello["filters"], json::parse(R"(["6.0","2.4","1.8",".50",".25"])"));
  // The region's band plan for the band map: ten bands, each covered by its segments.
  EXPECT_EQ(hello["region"], 1);
  ASSERT_EQ(hello["plan"].size(), 10u);
  const json& forty = hello["plan"][3];
  EXPECT_EQ(forty["name"], "40 m");
  EXPECT_EQ(forty["highHz"], 7'200'000);
  EXPECT_EQ(forty["segments"][0], json::parse(R"({"kind":"cw","lowHz":7000000,"highHz":7040000})"));
  EXPECT_EQ(json::parse(helloMessage("alice", "control", 2))["plan"][3]["highHz"], 7'300'000);
}

TEST(RequestFields, TheLoginFormAndTheCookieAsBrowsersWriteThem) {
  EXPECT_EQ(formField("user=w1aw&password=a+b%21%3d%zz%4", "password"), "a b!=%zz%4");
  EXPECT_EQ(formField("user=w1aw&password=x", "user"), "w1aw");
  EXPECT_EQ(formField("username=x&user=y", "user"), "y");
  EXPECT_EQ(formField("password=x", "user"), "");
  EXPECT_EQ(cookieValue("theme=dark; paragon_session=abc; x=1", "paragon_session"), "abc");
  EXPECT_EQ(cookieValue("paragon_sessionx=abc", "paragon_session"), "");
  EXPECT_EQ(cookieValue("", "paragon_session"), "");
}

}  // namespace
}  // namespace paragon::web
