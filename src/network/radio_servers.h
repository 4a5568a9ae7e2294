#pragma once
// The servers a program offers the radio through, as the operator asked for them: rigctld,
// flrig's XML-RPC, both or none, on one RigService, the program's thread contract.
#include <memory>
#include <optional>
#include <string>

#include "network/flrig_server.h"
#include "network/rigctld_server.h"
#include "radio/rig_service.h"

namespace paragon {

struct ServerAddresses {
  std::optional<ListenAddress> rigctld;
  std::optional<ListenAddress> xmlrpc;
  bool vfoMode = false;  // rigctld clients in VFO mode from their start
};

class RadioServers {
 public:
  // Starts the servers named; raises ProgramEnd with the reason when one cannot listen.
  RadioServers(const ServerAddresses& addresses, const LineServer::EventLog& log);

  // The contract the servers share; null when none was asked for.
  RigService* rig() { return rig_.get(); }
  bool any() const { return rig_ != nullptr; }
  // Where they listen: "127.0.0.1:4532" for rigctld alone, "rigctld on 127.0.0.1:4532 and
  // XML-RPC on 127.0.0.1:12345" for both.
  std::string where() const;
  // The console's row: where they serve and how many clients are connected.
  std::string servingText() const;
  // How many clients are connected to them; any thread.
  std::size_t clients() const;

 private:
  std::unique_ptr<RigService> rig_;
  std::unique_ptr<RigctldServer> rigctld_;
  std::unique_ptr<FlrigServer> flrig_;
};

}  // namespace paragon
