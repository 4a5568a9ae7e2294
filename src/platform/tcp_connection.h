#pragma once
// A TCP connection the program makes to another's server (a DX-cluster node): made within a
// time, read with a wait that a stop ends, written whole.
//
// Threads: one thread makes, uses and destroys a connection.
#include <optional>
#include <string>
#include <string_view>

#include "platform/owned_fd.h"
#include "platform/wakeup.h"

namespace paragon {

class TcpConnection {
 public:
  // Connects to `host`:`port` within `seconds` (each address the name has, in turn); raises
  // Fault with the reason ("dxc.example.org:7300: Connection refused") when it cannot, or when
  // `stop` is raised meanwhile.
  TcpConnection(const std::string& host, int port, double seconds, const Wakeup& stop);

  // What came within `seconds` (empty when nothing did, or `stop` was raised); nothing once the
  // server closed the connection. Raises Fault on a failure of the connection.
  std::optional<std::string> read(double seconds);
  // Sends `bytes` whole (within a few seconds); raises Fault when it cannot.
  void write(std::string_view bytes);

 private:
  std::string name_;  // "host:port"
  const Wakeup& stop_;
  OwnedFd fd_;
};

}  // namespace paragon
