// The polls of loggers and digital-mode programs, as their users report them and the protocols'
// manuals give their calls, replayed against the two servers' handling: every answer is one the
// client parses (the type and form it reads), none a fault or a negative RPRT where the client
// gives up on one.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "network/flrig_methods.h"
#include "network/rig_protocol.h"
#include "support/radio_views.h"

namespace paragon {
namespace {

using xmlrpc::Value;

// A call and the answer its client reads: "s:REGEX" a string matching it, "i" an int, "d" a
// double, "a" an array of strings, "b" an int that is 0 or 1.
struct Call {
  const char* method;
  std::vector<Value> params;
  const char* reads;
};

Value text(const char* t) { return Value::ofString(t); }

std::string parsedAs(const flrig::Outcome& o, const std::string& reads) {
  if (o.kind == flrig::Outcome::Kind::Fault) return "a fault: " + o.faultText;
  const Value& v = o.value;
  if (reads.rfind("s:", 0) == 0)
    return v.kind == Value::Kind::String && std::regex_match(v.text, std::regex(reads.substr(2)))
               ? ""
               : "not a string like " + reads.substr(2) + ": '" + v.text + "'";
  if (reads == "i" || reads == "b")
    return v.kind == Value::Kind::Int && (reads == "i" || v.integer == 0 || v.integer == 1)
               ? ""
               : "not an int";
  if (reads == "d") return v.kind == Value::Kind::Double ? "" : "not a double";
  if (reads == "a") {
    if (v.kind != Value::Kind::Array || v.items.empty()) return "not an array of values";
    for (const Value& item : v.items)
      if (item.kind != Value::Kind::String && item.kind != Value::Kind::Array)
        return "an array item not a string";
    return "";
  }
  return "no such reading: " + reads;
}

TEST(LoggerReplay, XmlRpcPollsAreAnsweredAsTheirClientsParse) {
  const struct {
    const char* client;
    std::vector<Call> calls;
  } clients[] = {
      {"fldigi",
       {{"main.get_version", {}, "s:.+"},
        {"rig.get_xcvr", {}, "s:.+"},
        {"rig.get_modes", {}, "a"},
        {"rig.get_bws", {}, "a"},
        {"rig.get_AB", {}, "s:[AB]"},
        {"rig.get_vfo", {}, "s:\\d+"},
        {"rig.get_mode", {}, "s:[A-Z]+"},
        {"rig.get_bw", {}, "a"},
        {"rig.get_smeter", {}, "s:\\d+"},
        {"rig.get_pwrmeter", {}, "s:\\d+"},
        {"rig.get_ptt", {}, "b"}}},
      {"WaveLogGate",
       {{"rig.get_vfo", {}, "s:\\d+"},
        {"rig.get_mode", {}, "s:[A-Z]+"},
        {"rig.get_power", {}, "i"},
        {"rig.get_split", {}, "b"},
        {"rig.get_vfoB", {}, "s:\\d+"}}},
      {"QLog",
       {{"rig.get_vfo", {}, "s:\\d+"},
        {"rig.get_mode", {}, "s:[A-Z]+"},
        {"rig.get_bw", {}, "a"},
        {"rig.get_power", {}, "i"},
        {"rig.get_ptt", {}, "b"},
        {"rig.set_frequency", {Value::ofDouble(7074000.0)}, "d"}}},
      {"not1mm",
       {{"rig.get_vfo", {}, "s:\\d+"},
        {"rig.get_mode", {}, "s:[A-Z]+"},
        {"rig.get_bw", {}, "a"},
        {"rig.get_ptt", {}, "b"},
        {"rig.get_power", {}, "i"},
        {"rig.get_maxpwr", {}, "i"},
        {"rig.set_mode", {text("CW")}, "i"}}},
      // A user's script whose one try reads the power before the frequency.
      {"a user's script",
       {{"rig.get_power", {}, "i"},
        {"rig.get_smeter", {}, "s:\\d+"},
        {"rig.get_vfo", {}, "s:\\d+"}}},
      {"a logger of both VFOs",
       {{"rig.get_info", {}, "s:(?:.|\\n)*FB:0(?:.|\\n)*"},
        {"rig.get_vfoA", {}, "s:\\d+"},
        {"rig.get_vfoB", {}, "s:\\d+"},
        {"rig.get_modeA", {}, "s:[A-Z]+"},
        {"rig.get_modeB", {}, "s:[A-Z]+"},
        {"rig.get_bwA", {}, "a"},
        {"rig.get_bwB", {}, "a"},
        {"rig.get_notch", {}, "i"},
        {"rig.get_swrmeter", {}, "s:\\d+"}}},
  };
  const RadioView view = testing::usbView();
  for (const auto& c : clients)
    for (const Call& call : c.calls) {
      const flrig::Outcome o = flrig::handleCall({call.method, call.params}, view);
      EXPECT_EQ(parsedAs(o, call.reads), "") << c.client << ": " << call.method;
    }
}

// Each line's answer as the client reads it: a regex over the whole answer text, the sets
// taken to be carried out ("(carry out)") and then answered RPRT 0.
TEST(LoggerReplay, RigctldPollsAreAnsweredAsTheirClientsParse) {
  const auto answers = [](std::string_view line, rig::ConnectionState& connection) {
    std::string text;
    for (const rig::Request& r : rig::parseRequests(line)) {
      const rig::Outcome o = rig::handleRequest(r, testing::usbView(), &connection);
      text += o.kind == rig::Outcome::Kind::CarryOut ? rig::setAnswer(r, kSetDone) : o.text;
    }
    return text;
  };
  const char* dumpState = "\\d+\\n\\d+\\n(?:.|\\n)*done\\n";
  const struct {
    const char* client;
    std::vector<std::pair<std::string, std::string>> lines;  // sent, and its answer's form
  } clients[] = {
      {"a client of the net protocol (its opening, then its poll)",
       {{"\\chk_vfo", "0\\n"},
        {"\\dump_state", dumpState},
        {"v", "VFOA\\n"},
        {"f", "\\d+\\n"},
        {"m", "[A-Z]+\\n\\d+\\n"},
        {"s", "[01]\\nVFO[AB]\\n"},
        {"t", "0\\n"}}},
      {"the same by the manual's one-byte forms", {{"\xf0", "0\\n"}, {"\x8f", dumpState}}},
      {"Log4OM",
       {{"\\get_vfo_info VFOA", "\\d+\\n[A-Z]+\\n\\d+\\n[01]\\n[01]\\n"},
        {"\\get_vfo_info VFOB", "\\d+\\n[A-Z]+\\n\\d+\\n[01]\\n[01]\\n"},
        {"f", "\\d+\\n"}}},
      {"CQRLOG", {{"fmv", "\\d+\\n[A-Z]+\\n\\d+\\nVFOA\\n"}}},
      {"a satellite tracker", {{"f", "\\d+\\n"}, {"F 14074000", "RPRT 0\\n"}}},
      {"a logger in extended form",
       {{"+f", "get_freq:\\nFrequency: \\d+\\nRPRT 0\\n"},
        {"+\\get_rig_info", "get_rig_info:\\n(?:.|\\n)*RPRT 0\\n"}}},
  };
  for (const auto& c : clients) {
    rig::ConnectionState connection;
    for (const auto& [sent, form] : c.lines) {
      const std::string answer = answers(sent, connection);
      EXPECT_TRUE(std::regex_match(answer, std::regex(form)))
          << c.client << ": '" << sent << "' answered '" << answer << "'";
    }
  }
}

}  // namespace
}  // namespace paragon
