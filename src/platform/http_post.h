#pragma once
// A POST of a JSON body to another's web site (a logging site's API), answered within a time:
// over HTTPS with the system's certificate store (OpenSSL's default paths, so SSL_CERT_FILE
// names another) and the server's certificate and name checked; plain HTTP only to the loopback
// address. A datagram to a UDP address (a contest logger's broadcast).
//
// Threads: any, one call at a time per caller; each call waits for its answer.
#include <string>
#include <string_view>

namespace paragon {

struct WebAddress {
  bool tls = true;
  std::string host;
  int port = 443;
  std::string path;  // "/index.php/api/radio"
};
// "https://log.example.org/" as an address, `path` added to its own; nothing with the reason for
// a URL that is none, or plain http to anywhere but loopback.
bool readWebAddress(std::string_view url, std::string_view path, WebAddress& address,
                    std::string& why);

struct HttpAnswer {
  int status = 0;
  std::string body;
};
// Raises Fault with the reason (the site unreachable, its certificate refused, no answer in time).
HttpAnswer postJson(const WebAddress& to, const std::string& body, double seconds);

// One datagram to `host`:`port`; raises Fault when it cannot be sent.
void sendDatagram(const std::string& host, int port, std::string_view bytes);

}  // namespace paragon
