#include "platform/http_post.h"

#include <netdb.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <chrono>
#include <memory>

#include "platform/fault.h"
#include "platform/listen_address.h"
#include "platform/owned_fd.h"

namespace paragon {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;

namespace {

template <typename Stream>
HttpAnswer exchange(Stream& stream, const WebAddress& to, const std::string& body) {
  http::request<http::string_body> request{http::verb::post, to.path, 11};
  const bool usualPort = to.port == (to.tls ? 443 : 80);
  request.set(http::field::host, usualPort ? to.host : to.host + ":" + std::to_string(to.port));
  request.set(http::field::user_agent, "paragon-rigd");
  request.set(http::field::content_type, "application/json");
  request.set(http::field::accept, "application/json");
  request.body() = body;
  request.prepare_payload();
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(64 * 1024);
  http::read(stream, buffer, parser);
  return {static_cast<int>(parser.get().result_int()), parser.get().body()};
}

}  // namespace

bool readWebAddress(std::string_view url, std::string_view path, WebAddress& address,
                    std::string& why) {
  WebAddress a;
  std::string_view rest = url;
  if (rest.rfind("https://", 0) == 0) {
    rest.remove_prefix(8);
  } else if (rest.rfind("http://", 0) == 0) {
    a.tls = false;
    a.port = 80;
    rest.remove_prefix(7);
  } else {
    why = "'" + std::string(url) + "' is no https:// URL";
    return false;
  }
  const std::size_t slash = rest.find('/');
  std::string authority(rest.substr(0, slash));
  std::string base(slash == std::string_view::npos ? "" : rest.substr(slash));
  const std::size_t colon = authority.rfind(':');
  if (colon != std::string::npos && authority.find(']') == std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) < 1 ||
        std::stoi(port) > 65535) {
      why = "'" + std::string(url) + "' names no port";
      return false;
    }
    a.port = std::stoi(port);
    authority.erase(colon);
  }
  if (authority.empty() || authority.find_first_of(" @?#") != std::string::npos) {
    why = "'" + std::string(url) + "' names no site";
    return false;
  }
  a.host = authority;
  // The key goes in the body: plain HTTP would show it to the network.
  if (!a.tls && !isLoopbackHost(a.host)) {
    why = "the site is posted to over https only (plain http only to this machine): " +
          std::string(url);
    return false;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  a.path = base + std::string(path);
  address = a;
  return true;
}

HttpAnswer postJson(const WebAddress& to, const std::string& body, double seconds) {
  const std::string name = to.host + ":" + std::to_string(to.port);
  try {
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    const auto found = resolver.resolve(to.host, std::to_string(to.port));
    const auto deadline = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    if (!to.tls) {
      beast::tcp_stream stream(io);
      stream.expires_after(deadline);
      stream.connect(found);
      return exchange(stream, to, body);
    }
    ssl::context tls(ssl::context::tls_client);
    tls.set_default_verify_paths();
    tls.set_verify_mode(ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(io, tls);
    // The site's name for its certificate, and for the server's choice of certificate.
    stream.set_verify_callback(ssl::host_name_verification(to.host));
    SSL_set_tlsext_host_name(stream.native_handle(), to.host.c_str());
    beast::get_lowest_layer(stream).expires_after(deadline);
    beast::get_lowest_layer(stream).connect(found);
    stream.handshake(ssl::stream_base::client);
    HttpAnswer answer = exchange(stream, to, body);
    beast::error_code ignored;
    stream.shutdown(ignored);  // a site that closes without its own shutdown is no failure
    return answer;
  } catch (const boost::system::system_error& e) {
    std::string why = e.code() == beast::error::timeout
                          ? "no answer within " + std::to_string(static_cast<int>(seconds)) + " s"
                          : e.code().message();
    throw Fault(errc::kDeviceUnavailable, name + ": " + why);
  }
}

void sendDatagram(const std::string& host, int port, std::string_view bytes) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const std::string name = host + ":" + std::to_string(port);
  if (const int err = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
      err != 0)
    throw Fault(errc::kDeviceUnavailable, name + ": " + gai_strerror(err));
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
  const OwnedFd fd(::socket(found->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!fd) throwErrno(errno, name);
  if (::sendto(fd.get(), bytes.data(), bytes.size(), 0, found->ai_addr, found->ai_addrlen) < 0)
    throw Fault(errc::kDeviceIoError, name + ": " + systemMessage(errno));
}

}  // namespace paragon
