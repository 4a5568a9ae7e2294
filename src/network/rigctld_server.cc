#include "network/rigctld_server.h"

#include <utility>

namespace paragon {

RigctldServer::RigctldServer(RigService& rig, const ListenAddress& address,
                             LineServer::EventLog log, bool vfoMode)
    : rig_(rig),
      vfoMode_(vfoMode),
      host_(address.host.empty() ? "127.0.0.1" : address.host),
      server_(std::make_unique<LineServer>(
          address, [this](LineServer::ClientId c, std::string_view l) { return onLine(c, l); },
          std::move(log), rig::sameKindOfSet, [this](LineServer::ClientId c) { onGone(c); })) {}

RigctldServer::~RigctldServer() {
  server_.reset();
  rig_.dropSetsOf(SetOwner::Server::Rigctld);
}

void RigctldServer::onGone(LineServer::ClientId client) {
  connections_.erase(client);
  rig_.dropSetsOf({SetOwner::Server::Rigctld, client});
}

namespace {

// "POST / HTTP/1.1": what a web page in the operator's browser sends first (a form posted to
// this port, a fetch), which no rigctld command looks like.
bool httpRequestLine(std::string_view line) {
  const auto space = line.find(' ');
  if (space == 0 || space == std::string_view::npos) return false;
  for (char c : line.substr(0, space))
    if (c < 'A' || c > 'Z') return false;
  const auto version = line.rfind(" HTTP/1.");
  return version != std::string_view::npos && version > space;
}

}  // namespace

LineServer::Reply RigctldServer::onLine(LineServer::ClientId client, std::string_view line) {
  const auto [at, fresh] = connections_.try_emplace(client);
  rig::ConnectionState& connection = at->second;
  if (fresh) {
    connection.vfoMode = vfoMode_;
    // Nothing of a web page's request is read as a command: the connection ends at once.
    if (httpRequestLine(line)) return {LineServer::Reply::Kind::Close, {}};
  }
  const std::vector<rig::Request> requests = rig::parseRequests(line);
  if (requests.empty()) return {};  // an empty line asks nothing
  const RadioView view = rig_.view();
  if (requests.size() > 1) {  // reads written together: answered one after the other
    std::string text;
    for (const rig::Request& r : requests) text += rig::handleRequest(r, view, &connection).text;
    return {LineServer::Reply::Kind::Answer, std::move(text)};
  }
  const rig::Request& request = requests.front();
  rig::Outcome outcome = rig::handleRequest(request, view, &connection);
  switch (outcome.kind) {
    case rig::Outcome::Kind::Close: return {LineServer::Reply::Kind::Close, {}};
    case rig::Outcome::Kind::Answer:
      return {LineServer::Reply::Kind::Answer, std::move(outcome.text)};
    case rig::Outcome::Kind::CarryOut: break;
  }
  // The answer comes on the program's thread, which made server_: it is not read here, on the
  // server's thread, which may have started before the owner set it.
  const auto refused = rig_.submitSet({SetOwner::Server::Rigctld, client}, outcome.set,
                                      [this, client, request](int code) {
                                        server_->answer(client, rig::setAnswer(request, code));
                                      });
  if (refused) return {LineServer::Reply::Kind::Answer, rig::setAnswer(request, *refused)};
  return {LineServer::Reply::Kind::Later, {}};
}

}  // namespace paragon
