#include "network/radio_servers.h"

namespace paragon {
namespace {

constexpr std::size_t kRowWidth = 79;  // the message area's row, from its second column

std::string clientsText(std::size_t n) {
  return n == 0 ? std::string("no client") : std::to_string(n) + (n == 1 ? " client" : " clients");
}

}  // namespace

RadioServers::RadioServers(const ServerAddresses& addresses, const LineServer::EventLog& log) {
  if (!addresses.rigctld && !addresses.xmlrpc) return;
  rig_ = std::make_unique<RigService>(log);
  if (addresses.rigctld)
    rigctld_ = std::make_unique<RigctldServer>(*rig_, *addresses.rigctld, log, addresses.vfoMode);
  if (addresses.xmlrpc) flrig_ = std::make_unique<FlrigServer>(*rig_, *addresses.xmlrpc, log);
}

std::string RadioServers::where() const {
  if (rigctld_ && flrig_)
    return "rigctld on " + rigctld_->address() + " and XML-RPC on " + flrig_->address();
  if (rigctld_) return rigctld_->address();
  if (flrig_) return "XML-RPC on " + flrig_->address();
  return {};
}

std::size_t RadioServers::clients() const {
  return (rigctld_ ? rigctld_->clients() : 0) + (flrig_ ? flrig_->connections() : 0);
}

std::string RadioServers::servingText() const {
  std::string text;
  if (rigctld_ && flrig_) {
    text = where() + ": " + clientsText(rigctld_->clients() + flrig_->connections()) + " connected";
  } else if (rigctld_) {
    text = "rigctld: serving on " + rigctld_->address() + ", " + clientsText(rigctld_->clients()) +
           " connected";
  } else if (flrig_) {
    text = "XML-RPC: serving on " + flrig_->address() + ", " + clientsText(flrig_->connections()) +
           " connected";
  }
  return text.substr(0, kRowWidth);
}

}  // namespace paragon
