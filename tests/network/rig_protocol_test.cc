#include "network/rig_protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "console/torvek_form.h"

namespace paragon::rig {
namespace {

// A status as the console decodes it: VFO A on 14.250.00 USB 2.4, no split.
RadioView viewOf(const std::string& frequency = "14.250.00", const std::string& mode = "USB ",
                 const std::string& filter = "2.4", const std::string& vfo = "A",
                 bool split = false) {
  RadioView v;
  v.known = true;
  v.status.frequency = 0;
  for (char c : frequency)
    if (c != '.') v.status.frequency = v.status.frequency * 10 + (c - '0');
  v.status.tuning = mode == "TUNE";
  v.status.mode = findMode(mode);
  v.status.filter = findFilter(filter);
  v.status.vfo = vfo == "A" ? Vfo::A : Vfo::B;
  v.status.split = split;
  return v;
}

std::string answerTo(std::string_view line, const RadioView& view = viewOf()) {
  const auto request = parseRequest(line);
  if (!request) return "(nothing)";
  const Outcome o = handleRequest(*request, view);
  if (o.kind == Outcome::Kind::Close) return "(close)";
  if (o.kind == Outcome::Kind::CarryOut) return "(carry out)";
  return o.text;
}

TEST(RigProtocol, ReadsAnswerFromTheLastStatus) {
  struct Case {
    std::string_view line;
    RadioView view;
    std::string_view answer;
  };
  const Case cases[] = {
      {"f", viewOf(), "14250000\n"},
      {"\\get_freq", viewOf("07.074.01"), "7074010\n"},
      {"m", viewOf(), "USB\n2400\n"},
      {"m", viewOf("14.250.00", "CW  ", ".25"), "CW\n250\n"},
      {"m", viewOf("14.250.00", "RTTY", "6.0"), "RTTY\n6000\n"},
      // No filter's bit in the dump: the passband is unknown.
      {"m", viewOf("14.250.00", "AM  ", "2.5"), "AM\n0\n"},
      // TUNE is no mode of the protocol.
      // TUNE: as CW with the filter's width when no mode was seen before it.
      {"m", viewOf("14.250.00", "TUNE"), "CW\n2400\n"},
      {"v", viewOf("14.250.00", "USB ", "2.4", "B"), "VFOB\n"},
      {"s", viewOf(), "0\nVFOA\n"},
      {"s", viewOf("14.250.00", "USB ", "2.4", "A", true), "1\nVFOB\n"},
      {"\\get_split_vfo", viewOf("14.250.00", "USB ", "2.4", "B", true), "1\nVFOA\n"},
      {"t", viewOf(), "0\n"},
      {"\\get_powerstat", viewOf(), "1\n"},
      {"\\chk_vfo", viewOf(), "0\n"},
      {"_", viewOf(), "PARAGON HF transceiver\n"},
      // Blanks before the command.
      {"   f", viewOf(), "14250000\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(answerTo(c.line, c.view), c.answer) << c.line;
}

TEST(RigProtocol, TheOneByteFormsOfTheManualAreTheirLongCommands) {
  const struct {
    const char* byte;
    const char* long_;
  } forms[] = {{"\xf0", "\\chk_vfo"},       {"\x8f", "\\dump_state"},
               {"\x88", "\\get_powerstat"}, {"\x87 1", "\\set_powerstat 1"},
               {"\xf3", "\\get_vfo_info"},  {"\xf5", "\\get_rig_info"}};
  for (const auto& f : forms) {
    const auto request = parseRequest(f.byte);
    ASSERT_TRUE(request) << f.long_;
    const std::string longName(f.long_);
    EXPECT_EQ(request->name, longName.substr(1, longName.find(' ') - 1));
    EXPECT_EQ(answerTo(f.byte, viewOf()), answerTo(f.long_, viewOf())) << f.long_;
  }
}

TEST(RigProtocol, TheExtendedAnswerEchoesTheCommandAndNamesEachValue) {
  EXPECT_EQ(answerTo("+f"), "get_freq:\nFrequency: 14250000\nRPRT 0\n");
  EXPECT_EQ(answerTo("+\\get_mode"), "get_mode:\nMode: USB\nPassband: 2400\nRPRT 0\n");
  EXPECT_EQ(answerTo(";m"), "get_mode:;Mode: USB;Passband: 2400;RPRT 0\n");
  EXPECT_EQ(answerTo("|v"), "get_vfo:|VFO: VFOA|RPRT 0\n");
  EXPECT_EQ(answerTo(",s"), "get_split_vfo:,Split: 0,TX VFO: VFOA,RPRT 0\n");
  EXPECT_EQ(answerTo("+t"), "get_ptt:\nPTT: 0\nRPRT 0\n");
  EXPECT_EQ(answerTo("+T 1"), "set_ptt: 1\nRPRT -11\n");
  EXPECT_EQ(answerTo("+F 1"), "set_freq: 1\nRPRT -1\n");
  EXPECT_EQ(answerTo("+f", RadioView{}), "get_freq:\nRPRT -5\n");
  const auto dump = answerTo("+\\dump_state");
  EXPECT_EQ(dump.rfind("dump_state:\n1\n2\n", 0), 0u) << dump;
  EXPECT_NE(dump.find("\ndone\nRPRT 0\n"), std::string::npos) << dump;
}

TEST(RigProtocol, ErrorsAndTheEndOfAConnection) {
  struct Case {
    std::string_view line, answer;
  };
  const Case cases[] = {
      {"", "(nothing)"},
      {"   ", "(nothing)"},
      {"%", "RPRT -4\n"},
      {"\\get_foo", "RPRT -4\n"},
      {"fz", "RPRT -4\n"},
      {"+", "RPRT -4\n"},
      {"f VFOA VFOB", "RPRT -1\n"},
      {"T 1", "RPRT -11\n"},
      {"T 0", "RPRT -11\n"},
      {"q", "(close)"},
      {"Q", "(close)"},
      {"\\quit", "(close)"},
  };
  for (const Case& c : cases) EXPECT_EQ(answerTo(c.line), c.answer) << c.line;
  // Before the first status, and after a request that failed, the radio has not answered.
  for (std::string_view read : {"f", "m", "v", "s"})
    EXPECT_EQ(answerTo(read, RadioView{}), "RPRT -5\n");
}

TEST(RigProtocol, SetsAreCheckedBeforeAnyKeyIsTyped) {
  struct Case {
    std::string_view line;
    bool carriedOut;
  };
  const Case cases[] = {
      {"F 14250000", true},   {"F 14250000.000000", true},
      {"F 1.407401e7", true}, {"\\set_freq 100000", true},
      {"F 29999000", true},   {"F 99990", false},  // below 0.1 MHz
      {"F 29999010", false},                       // above 29.999 MHz
      {"F 7074005", true},                         // rounded to the entry's 10 Hz
      {"F 7074000.5", true},  {"F -7074000", false},
      {"F 99994", false},     {"F 99995", true},  // the range's ends after rounding
      {"F 29999004", true},   {"F 29999005", false},
      {"F", false},           {"F 7074000 7074000", false},
      {"F nan", false},       {"F 7e", false},
      {"M USB", true},        {"M USB 2400", true},
      {"M usb 0", true},      {"M PKTUSB -1", true},
      {"M WFM 15000", false}, {"M CWR 500", false},
      {"M USB wide", false},  {"M USB -2", false},
      {"M", false},           {"V VFOA", true},
      {"V currVFO", true},    {"V VFOC", false},
      {"V", false},           {"S 1 VFOB", true},
      {"S 0 VFOA", true},     {"S 1", true},
      {"S 2 VFOB", false},    {"S 1 Main", false},
  };
  for (const Case& c : cases) {
    const std::string answer = answerTo(c.line);
    EXPECT_EQ(answer, c.carriedOut ? "(carry out)" : "RPRT -1\n") << c.line;
  }
}

TEST(RigProtocol, ASetNamesWhatTheRadioIsToBeGiven) {
  const auto setOf = [](std::string_view line) {
    return handleRequest(*parseRequest(line), viewOf()).set;
  };
  EXPECT_EQ(setOf("F 7074000").hz, 7074000);
  EXPECT_EQ(setOf("F 1.407401e7").hz, 14074010);
  // Hamlib's programs test the link 55 Hz off and back; 1 Hz steps and Doppler tuning round.
  EXPECT_EQ(setOf("F 14250055.000000").hz, 14250060);
  EXPECT_EQ(setOf("F 14250054").hz, 14250050);
  EXPECT_EQ(setOf("F 14250005").hz, 14250010);
  // The nearest filter to a passband; the mode's usual one for 0; none for -1 or none given.
  EXPECT_EQ(setOf("M USB 2700").filter->text, "2.4");
  EXPECT_EQ(setOf("M USB 2100").filter->text, "1.8");
  EXPECT_EQ(setOf("M CW 300").filter->text, ".25");
  EXPECT_EQ(setOf("M CW 0").filter->text, ".50");
  EXPECT_EQ(setOf("M AM 9000").filter->text, "6.0");
  EXPECT_EQ(setOf("M USB -1").filter, nullptr);
  EXPECT_EQ(setOf("M FM").filter, nullptr);
  EXPECT_EQ(setOf("M PKTLSB 2400").mode->csv, "LSB");
  EXPECT_EQ(setOf("M RTTY").mode->csv, "RTTY");
  EXPECT_EQ(setOf("V VFOB").vfo, 'B');
  EXPECT_EQ(setOf("V currVFO").vfo, '\0');
  const RadioSet split = setOf("S 1 VFOB");
  EXPECT_TRUE(split.split);
  EXPECT_EQ(split.txVfo, 'B');
  EXPECT_EQ(setAnswer(*parseRequest("F 7074000"), kOk), "RPRT 0\n");
  EXPECT_EQ(setAnswer(*parseRequest("+F 7074000"), kBusy), "set_freq: 7074000\nRPRT -14\n");
}

// get_rig_info's block as the newer clients read it: the VFO lines, split, then the radio, the
// program, its version and model, and the CRC-32 of everything before it.
std::string rigInfoOf(const std::string& vfoLines) {
  std::string text = vfoLines + "Rig=PARAGON\nApp=paragon-rigd\nVersion=1.0.0\nModel=2\n";
  char line[16];
  std::snprintf(line, sizeof line, "CRC=0x%08x", static_cast<unsigned>(crc32(text)));
  return text + line + "\n";
}

// What the clients operators run send: several reads on one line, a VFO named before the
// arguments (VFO mode), the protocol's other reads, and the commands this radio cannot do.
TEST(RigProtocol, TheFormsRealClientsSend) {
  const auto answers = [](std::string_view line, ConnectionState* connection = nullptr,
                          const RadioView& view = viewOf()) {
    std::string text;
    for (const Request& r : parseRequests(line)) {
      const Outcome o = handleRequest(r, view, connection);
      text += o.kind == Outcome::Kind::CarryOut ? "(carry out)" : o.text;
    }
    return text;
  };
  struct Case {
    std::string_view line;
    std::string_view answer;
  };
  const Case cases[] = {
      {"fmv", "14250000\nUSB\n2400\nVFOA\n"},  // cqrlog's poll
      {"fvs", "14250000\nVFOA\n0\nVFOA\n"},
      {"f VFOA", "14250000\n"},
      {"m currVFO", "USB\n2400\n"},
      // The VFO not in use, not seen yet: frequency 0, the mode of the one in use.
      {"f VFOB", "0\n"},
      {"m VFOB", "USB\n2400\n"},
      {"s VFOA", "0\nVFOA\n"},
      {"\\get_split_vfo VFOA", "0\nVFOA\n"},
      {"F VFOA 14074000", "(carry out)"},
      {"M VFOA USB 2400", "(carry out)"},
      {"F VFOB 14074000", "RPRT -9\n"},  // a set for the VFO not in use
      {"F Sub 14074000", "RPRT -9\n"},
      {"T VFOA 0", "RPRT -11\n"},
      {"\\get_vfo_info VFOA", "14250000\nUSB\n2400\n0\n0\n"},
      {"+\\get_vfo_info VFOA",
       "get_vfo_info: VFOA\nFreq: 14250000\nMode: USB\nWidth: 2400\nSplit: 0\nSatMode: 0\nRPRT "
       "0\n"},
      {"+f VFOA", "get_freq: VFOA\nFrequency: 14250000\nRPRT 0\n"},  // the argument echoed
      {"V Main", "(carry out)"},
      {"V Sub", "(carry out)"},
      {"S 1 Sub", "(carry out)"},
      {"V ?", "VFOA VFOB\n"},
      {"M ?", "USB LSB CW AM FM RTTY\n"},
      {"L ?", "\n"},
      {"U ?", "\n"},
      {"\\set_powerstat 1", "RPRT 0\n"},
      {"\\set_powerstat 0", "RPRT -11\n"},
      {"\\get_vfo_list", "VFOA VFOB\n"},
      {"\\get_lock_mode", "0\nRPRT 0\n"},
      {"\\get_modes", "USB LSB CW AM FM RTTY\n"},
      {"\\get_level RFPOWER", "RPRT -11\n"},
      {"+\\get_level RFPOWER", "get_level: RFPOWER\nRPRT -11\n"},
      {"l STRENGTH", "RPRT -11\n"},
      {"J 100", "RPRT -11\n"},
      {"E 5", "RPRT -11\n"},
      {"\\set_clock 2026-12-21T12:00:00", "RPRT -11\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(answers(c.line), c.answer) << c.line;
  // With VFO B in use and VFO A seen before on 7.074: each named VFO answers its own values
  // where they are known, never the other's; in split, VFO B transmits.
  RadioView both = viewOf("07.074.00", "LSB ", "1.8");
  both.take(both.status);
  both.take(viewOf("14.250.00", "USB ", "2.4", "B", true).status);
  EXPECT_EQ(answers("f VFOA", nullptr, both), "7074000\n");
  EXPECT_EQ(answers("f VFOB", nullptr, both), "14250000\n");
  EXPECT_EQ(answers("f Sub", nullptr, both), "7074000\n");
  // The VFO not in use as the panel last showed it, its mode and filter too.
  EXPECT_EQ(answers("m VFOA", nullptr, both), "LSB\n1800\n");
  EXPECT_EQ(answers("\\get_vfo_info VFOA", nullptr, both), "7074000\nLSB\n1800\n1\n0\n");
  EXPECT_EQ(answers("\\get_rig_info", nullptr, both),
            rigInfoOf("VFO=VFOA Freq=7074000 Mode=LSB Width=1800 RX=0 TX=1\n"
                      "VFO=VFOB Freq=14250000 Mode=USB Width=2400 RX=1 TX=0\nSplit=1 SatMode=0\n"));
  EXPECT_EQ(crc32("123456789"), 0xCBF43926U);  // the standard check value
  const std::string caps = answers("\\dump_caps");
  EXPECT_EQ(caps.rfind("Caps dump for model: 2\n", 0), 0u) << caps;
  EXPECT_NE(caps.find("Can set Frequency:\tY\n"), std::string::npos) << caps;
  EXPECT_NE(caps.find("Can set PTT:\tN\n"), std::string::npos) << caps;
  // Switching it off is refused: the capability is not claimed.
  EXPECT_NE(caps.find("Can set Power Stat:\tN\n"), std::string::npos) << caps;
  EXPECT_TRUE(caps.ends_with("Overall backend warnings: 0\n")) << caps;
  // TUNE after USB reads as USB, the mode it returns to.
  RadioView tuned = viewOf();
  tuned.take(tuned.status);
  tuned.take(viewOf("14.250.00", "TUNE").status);
  EXPECT_EQ(answers("m", nullptr, tuned), "USB\n2400\n");
  EXPECT_EQ(answers("\\get_rig_info"),
            rigInfoOf("VFO=VFOA Freq=14250000 Mode=USB Width=2400 RX=1 TX=1\n"
                      "VFO=VFOB Freq=0 Mode=USB Width=2400 RX=0 TX=0\n"
                      "Split=0 SatMode=0\n"));
  // The extended form: the same block between its name and RPRT.
  const std::string extended = answers("+\\get_rig_info");
  EXPECT_EQ(extended.rfind("get_rig_info:\nVFO=VFOA", 0), 0u) << extended;
  EXPECT_NE(extended.find("\nCRC=0x"), std::string::npos) << extended;
  EXPECT_TRUE(extended.ends_with("\nRPRT 0\n")) << extended;
  // The power status says what is known: on while the radio answers, a time-out while silent.
  EXPECT_EQ(answers("\\get_powerstat", nullptr, RadioView{}), "RPRT -5\n");
  // VFO mode is the connection's: \chk_vfo answers it.
  ConnectionState connection;
  EXPECT_EQ(answers("\\chk_vfo", &connection), "0\n");
  EXPECT_EQ(answers("\\set_vfo_opt 1", &connection), "RPRT 0\n");
  EXPECT_TRUE(connection.vfoMode);
  EXPECT_EQ(answers("\\chk_vfo", &connection), "1\n");
  EXPECT_EQ(answers("\\set_vfo_opt 0", &connection), "RPRT 0\n");
  EXPECT_EQ(answers("\\chk_vfo", &connection), "0\n");
  EXPECT_EQ(answers("\\set_vfo_opt 2", &connection), "RPRT -1\n");
}

}  // namespace
}  // namespace paragon::rig
