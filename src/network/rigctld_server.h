#pragma once
// The rigctld server of a program that holds the radio: each client's lines answered from the
// shared view, its sets handed to the program's thread through the RigService.
//
// Threads: the program's thread makes and destroys it; the server's thread calls onLine and
// onGone; port, address and clients may be called from any thread.
#include <map>
#include <memory>
#include <string>

#include "network/rig_protocol.h"
#include "platform/line_server.h"
#include "radio/rig_service.h"

namespace paragon {

class RigctldServer {
 public:
  // Listens on `address`; raises ProgramEnd with the reason when it cannot. `vfoMode`: every
  // connection is in VFO mode from its start (--vfo), as if it had sent set_vfo_opt 1.
  RigctldServer(RigService& rig, const ListenAddress& address, LineServer::EventLog log,
                bool vfoMode = false);
  // Closes every connection; the sets its clients still wait for are dropped.
  ~RigctldServer();
  RigctldServer(const RigctldServer&) = delete;
  RigctldServer& operator=(const RigctldServer&) = delete;

  int port() const { return server_->port(); }
  // Where it listens ("127.0.0.1:4532") and how many clients are connected.
  std::string address() const { return addressText({host_, port()}); }
  std::size_t clients() const { return server_->clientCount(); }

 private:
  // A client's line: answered from the view, or queued as a set. The server's thread.
  LineServer::Reply onLine(LineServer::ClientId client, std::string_view line);
  // A client gone: its connection's state and the sets it still waits for go.
  void onGone(LineServer::ClientId client);

  RigService& rig_;
  const bool vfoMode_;
  // What each connection asked of the protocol (VFO mode); the server's thread's own.
  std::map<LineServer::ClientId, rig::ConnectionState> connections_;
  const std::string host_;
  std::unique_ptr<LineServer> server_;  // last: its thread uses everything above
};

}  // namespace paragon
