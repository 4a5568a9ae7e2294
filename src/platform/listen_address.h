#pragma once
// Where a server listens, as the operator names it, and the listening socket made for it: the
// one piece of code that binds a port, for the rigctld server and the HTTP one alike.
#include <string>
#include <string_view>
#include <vector>

#include "platform/owned_fd.h"

struct sockaddr;

namespace paragon {

struct ListenAddress {
  std::string host;  // a name or a numeric address; the loopback address unless named
  int port = 0;      // 0: any free port (the tests)
};

// "127.0.0.1:4532", "[::1]:4532".
std::string addressText(const ListenAddress& a);
// A peer's address as the log names it: "127.0.0.1:40312", "[::1]:40312".
std::string addressText(const sockaddr* sa);

// Whether a request's Host header names a server that listens on `served`: none at all (an
// HTTP/1.0 client), the address listened on (any numeric address when that is every one of the
// machine's), "localhost" and the loopback addresses for a server on loopback, or one of
// `names`. A page that a name of another site resolved to this machine (DNS rebinding) names
// that site. The port is not looked at: an SSH tunnel brings the page in on a port of its own.
bool hostServed(std::string_view hostHeader, const ListenAddress& served,
                const std::vector<std::string>& names = {});

// Whether a host (a name, an address, bracketed or not) is this machine's loopback: localhost,
// 127.x.x.x or ::1.
bool isLoopbackHost(std::string_view host);

// A non-blocking socket listening on `address`; raises ProgramEnd with the reason (and what to
// do about a port another program holds) when it cannot.
OwnedFd listenOn(const ListenAddress& address);
// The port a listening socket was given (the one the system chose for port 0).
int boundPort(int fd);

}  // namespace paragon
