#pragma once
// flrig's XML-RPC server of a program that holds the radio, for the programs that speak only
// that (fldigi, logging gateways): each call answered from the shared view, each set handed to
// the program's thread through the RigService, as the rigctld server's are.
//
// Threads: the program's thread makes and destroys it; the HTTP server's thread handles the
// calls; port and address may be called from any thread.
#include <memory>
#include <string>

#include "platform/http_server.h"
#include "radio/rig_service.h"

namespace paragon {

inline constexpr int kXmlRpcPort = 12345;  // flrig's usual port

class FlrigServer {
 public:
  // Listens on `address`; raises ProgramEnd with the reason when it cannot.
  FlrigServer(RigService& rig, const ListenAddress& address, HttpServer::EventLog log);
  // Closes every connection; the sets its clients still wait for are dropped.
  ~FlrigServer();
  FlrigServer(const FlrigServer&) = delete;
  FlrigServer& operator=(const FlrigServer&) = delete;

  int port() const { return server_->port(); }
  std::string address() const { return addressText({host_, port()}); }
  std::size_t connections() const { return server_->connectionCount(); }

 private:
  void onRequest(HttpServer::ConnectionId connection, const HttpServer::Request& request,
                 HttpServer::Respond respond);

  RigService& rig_;
  const std::string host_;
  std::unique_ptr<HttpServer> server_;  // last: its thread uses everything above
};

}  // namespace paragon
