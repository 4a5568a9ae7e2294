#include "platform/listen_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/fault.h"
#include "platform/program_end.h"

namespace paragon {

std::string addressText(const ListenAddress& a) {
  const bool six = a.host.find(':') != std::string::npos;
  return (six ? "[" + a.host + "]" : a.host) + ":" + std::to_string(a.port);
}

std::string addressText(const sockaddr* sa) {
  char host[INET6_ADDRSTRLEN] = "?";
  int port = 0;
  if (sa->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
    port = ntohs(in->sin_port);
    return std::string(host) + ":" + std::to_string(port);
  }
  if (sa->sa_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(sa);
    inet_ntop(AF_INET6, &in->sin6_addr, host, sizeof host);
    port = ntohs(in->sin6_port);
  }
  return "[" + std::string(host) + "]:" + std::to_string(port);
}

namespace {

// The host of a Host header, without its port or an IPv6 address's brackets, in lower case.
std::string hostOf(std::string_view header) {
  std::string_view host = header;
  if (!host.empty() && host.front() == '[') {
    host = host.substr(
        1, host.find(']') == std::string_view::npos ? host.size() - 1 : host.find(']') - 1);
  } else if (const auto colon = host.rfind(':');
             colon != std::string_view::npos && host.find(':') == colon) {
    host = host.substr(0, colon);
  }
  std::string lower(host);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool numeric(const std::string& host) {
  unsigned char bytes[16];
  return inet_pton(AF_INET, host.c_str(), bytes) == 1 ||
         inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

bool loopbackHost(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

bool isLoopbackHost(std::string_view host) { return loopbackHost(hostOf(host)); }

bool hostServed(std::string_view hostHeader, const ListenAddress& served,
                const std::vector<std::string>& names) {
  if (hostHeader.empty()) return true;
  const std::string host = hostOf(hostHeader);
  const std::string listened = hostOf(served.host.empty() ? "127.0.0.1" : served.host);
  if (host == listened) return true;
  if ((listened == "0.0.0.0" || listened == "::") && numeric(host)) return true;
  if (loopbackHost(listened) && loopbackHost(host) && (host == "localhost" || numeric(host)))
    return true;
  for (const std::string& name : names)
    if (hostOf(name) == host) return true;
  return false;
}

OwnedFd listenOn(const ListenAddress& address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  const char* host = address.host.empty() ? "127.0.0.1" : address.host.c_str();
  if (const int e = getaddrinfo(host, port.c_str(), &hints, &found); e != 0)
    throw ProgramEnd{1, "cannot listen on " + addressText(address) + ": " + gai_strerror(e)};
  int lastError = 0;
  OwnedFd fd;
  for (addrinfo* a = found; a && !fd; a = a->ai_next) {
    OwnedFd s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s) {
      lastError = errno;
      continue;
    }
    const int on = 1;
    setsockopt(s.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(s.get(), a->ai_addr, a->ai_addrlen) != 0 || ::listen(s.get(), 64) != 0) {
      lastError = errno;
      continue;
    }
    fd = std::move(s);
  }
  freeaddrinfo(found);
  if (!fd)
    throw ProgramEnd{1, "cannot listen on " + addressText(address) + ": " +
                            systemMessage(lastError) +
                            (lastError == EADDRINUSE ? " (another program has that port; name "
                                                       "another one)"
                                                     : "")};
  return fd;
}

int boundPort(int fd) {
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                     : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

}  // namespace paragon
