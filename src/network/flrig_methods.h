#pragma once
// flrig's XML-RPC methods as its clients call them (fldigi, the logging gateways, contest
// loggers): the reads answered from the shared view of the radio, the sets given as the same
// RadioSets the rigctld server hands to the program's thread, and everything else a fault.
// Frequencies are hertz (a string from the reads, a double to the sets), modes the radio's
// names, bandwidths its filters' passbands.
#include <string>
#include <vector>

#include "network/rig_protocol.h"
#include "network/xmlrpc_codec.h"

namespace paragon::flrig {

// The fault codes of the XML-RPC interoperability conventions.
inline constexpr int kParseError = -32700;        // the call is no XML-RPC call
inline constexpr int kUnknownMethod = -32601;     // no method of that name
inline constexpr int kInvalidParams = -32602;     // its values are not what it takes
inline constexpr int kApplicationError = -32500;  // the radio cannot do it now, or at all

struct Outcome {
  enum class Kind { Answer, Fault, CarryOut };
  Kind kind = Kind::Answer;
  xmlrpc::Value value;  // Answer; CarryOut: what the call answers once the set is carried out
  int faultCode = 0;
  std::string faultText;
  RadioSet set;  // CarryOut
};

// Answers a read from `view`, refuses what cannot be done, or gives the set to carry out.
Outcome handleCall(const xmlrpc::Call& call, const RadioView& view);
// The fault text of a set that the program answered with the RPRT number `code`.
std::string setFaultText(int code);
// Every method served, as system.listMethods answers.
std::vector<std::string> methodNames();

}  // namespace paragon::flrig
