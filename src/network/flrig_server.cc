#include "network/flrig_server.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "network/flrig_methods.h"
#include "network/xmlrpc_codec.h"

namespace paragon {
namespace {

HttpServer::Response xml(std::string body) { return {200, "text/xml", std::move(body)}; }

HttpServer::Response faultResponse(int code, std::string_view text) {
  return xml(xmlrpc::fault(code, text));
}

// "text/xml", in any case, with or without parameters ("; charset=utf-8").
bool isXmlType(std::string_view type) {
  type = type.substr(0, type.find(';'));
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  constexpr std::string_view kXml = "text/xml";
  if (type.size() != kXml.size()) return false;
  for (std::size_t i = 0; i < kXml.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(type[i])) != kXml[i]) return false;
  return true;
}

}  // namespace

FlrigServer::FlrigServer(RigService& rig, const ListenAddress& address, HttpServer::EventLog log)
    : rig_(rig),
      host_(address.host.empty() ? "127.0.0.1" : address.host),
      server_(std::make_unique<HttpServer>(
          address, xmlrpc::kLargestCall,
          [this](HttpServer::ConnectionId c, const HttpServer::Request& r,
                 HttpServer::Respond respond) { onRequest(c, r, std::move(respond)); },
          std::move(log),
          [this](HttpServer::ConnectionId c) {
            rig_.dropSetsOf({SetOwner::Server::XmlRpc, c});
          })) {}

FlrigServer::~FlrigServer() {
  server_.reset();
  rig_.dropSetsOf(SetOwner::Server::XmlRpc);
}

void FlrigServer::onRequest(HttpServer::ConnectionId connection, const HttpServer::Request& request,
                            HttpServer::Respond respond) {
  // What a web page in the operator's browser can send is not a call: every browser names the
  // page's origin (no XML-RPC client does), and a page that a name of another site resolved to
  // this machine names that site as the host.
  if (!request.origin.empty())
    return respond({403, "text/plain", "a web page's request is no XML-RPC call\n"});
  // (the port is not looked at, nor server_ read: this is the server's thread)
  if (!hostServed(request.host, {host_, 0}))
    return respond({403, "text/plain", "not this server's address: " + request.host + "\n"});
  if (request.method != "POST") return respond({405, "text/plain", "XML-RPC calls are POSTed\n"});
  if (request.target != "/" && request.target != "/RPC2")
    return respond({404, "text/plain", "XML-RPC calls are POSTed to / or /RPC2\n"});
  if (!isXmlType(request.contentType))
    return respond({415, "text/plain", "an XML-RPC call is sent as text/xml\n"});
  std::string why;
  const auto call = xmlrpc::parseCall(request.body, why);
  if (!call) return respond(faultResponse(flrig::kParseError, why));
  flrig::Outcome outcome = flrig::handleCall(*call, rig_.view());
  switch (outcome.kind) {
    case flrig::Outcome::Kind::Answer: return respond(xml(xmlrpc::response(outcome.value)));
    case flrig::Outcome::Kind::Fault:
      return respond(faultResponse(outcome.faultCode, outcome.faultText));
    case flrig::Outcome::Kind::CarryOut: break;
  }
  const auto answer = [respond = std::move(respond), done = outcome.value](int code) {
    if (code == rig::kOk) return respond(xml(xmlrpc::response(done)));
    respond(faultResponse(flrig::kApplicationError, flrig::setFaultText(code)));
  };
  if (const auto refused =
          rig_.submitSet({SetOwner::Server::XmlRpc, connection}, outcome.set, answer))
    answer(*refused);
}

}  // namespace paragon
