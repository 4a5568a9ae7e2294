#pragma once
// An HTTP/1.1 server (Boost.Beast over Asio) on a thread of its own. A request is read whole
// within its time and size bounds and handed to the program's handler, which answers it at
// once or later from any thread (a set waits for the program's thread). A client that leaves
// while its answer is owed is said to the program, so that what it asked is dropped. At most
// kMostConnections are open, and kMostFromOneAddress from one address: a new one takes the
// place of the one (of its address, when that is at its bound) that has sent least for longest
// (silent, in its TLS handshake, or with a request begun and not finished), or is answered 503
// when every one has a request in hand. A request's header must come within kHeaderSeconds of
// its first byte and its body within kRequestSeconds, a TLS handshake within kHeaderSeconds. A
// request may ask for a WebSocket, which the handler accepts or refuses; TLS is offered when a
// certificate and key are given.
//
// Threads: the handler, the gone callback and the log are called on the server's thread only;
// the owner's thread makes and destroys the server; a Respond and port() may be called from any
// thread, a Respond even after the server is gone (it then does nothing).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/listen_address.h"
#include "platform/send_queue.h"

namespace paragon {

// An open WebSocket, handed to the program when one is accepted; from any thread. Messages
// sent are queued and written one after the other; a closed socket takes none.
class WebSocket {
 public:
  virtual ~WebSocket() = default;
  // Queued within HttpServer::kMostQueuedBytes (send_queue.h says what gives way); a word that
  // does not fit closes the socket: its page reads too slowly to be served.
  virtual void send(SocketMessage message) = 0;
  void send(std::string text) { send(SocketMessage{std::move(text)}); }
  virtual void close() = 0;
};

// What the program does with an accepted WebSocket; each called on the server's thread.
struct SocketEvents {
  std::function<void(std::shared_ptr<WebSocket>)> opened;
  std::function<void(std::string_view message)> message;
  std::function<void()> closed;  // by either side, or the connection lost
};

class HttpServer {
 public:
  using ConnectionId = std::uint64_t;
  static constexpr std::size_t kMostConnections = 16;
  static constexpr std::size_t kMostFromOneAddress = 8;
  static constexpr std::size_t kMostSockets = 64;
  static constexpr std::size_t kLargestHeader = 8 * 1024;
  static constexpr std::size_t kLargestMessage = 16 * 1024;   // a WebSocket message
  static constexpr std::size_t kMostQueuedBytes = 64 * 1024;  // waiting to go to one WebSocket
  static constexpr double kRequestSeconds = 10;               // to send a whole request, once begun
  static constexpr double kHeaderSeconds = 5;  // to send a request's header, or a TLS handshake
  static constexpr double kCloseSeconds = 5;   // for a page to answer the close of its WebSocket

  struct Request {
    std::string method;  // "POST"
    std::string target;  // "/RPC2"
    std::string contentType;
    std::string body;
    std::string peer;                  // "127.0.0.1:40312"
    std::string peerHost;              // "127.0.0.1"
    std::string host, origin, cookie;  // the headers, empty when not sent
    bool upgrade = false;              // a WebSocket asked for
  };
  struct Response {
    int status = 200;
    std::string contentType = "text/xml";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers{};  // more header fields
    // For a request that asked for a WebSocket: accept it, with these events.
    std::shared_ptr<SocketEvents> upgrade{};
  };
  // Answers its request once; from any thread.
  using Respond = std::function<void(Response)>;
  using Handler = std::function<void(ConnectionId, const Request&, Respond)>;
  // A connection closed (by its client, or to make room) while its answer was owed.
  using Gone = std::function<void(ConnectionId)>;
  using EventLog = std::function<void(std::string_view)>;
  // TLS: the certificate chain and the private key, PEM files.
  struct Tls {
    std::string certificateFile, keyFile;
  };

  // Listens on `address` for requests of at most `largestBody` bytes, over TLS when `tls` is
  // given; raises ProgramEnd with the reason when it cannot (a certificate or key that does
  // not load included). Requests are taken from `start()` on (at once unless `later`): an owner
  // whose handler reaches the server through its own pointer to it starts it once that pointer
  // is set, so that the server's thread sees it set.
  HttpServer(const ListenAddress& address, std::size_t largestBody, Handler handler, EventLog log,
             Gone gone = {}, const std::optional<Tls>& tls = std::nullopt, bool later = false);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const;
  // Starts taking requests, when it was made to start later; once.
  void start();
  // Stops taking requests and ends the server's thread; the owner's thread, before it lets go
  // of the server, when the handler reads the owner's pointer to it.
  void stop();
  // Runs `f` on the server's thread soon (nothing once the server has stopped); any thread.
  void post(std::function<void()> f);
  // The same as a function that may outlive the server (it then does nothing), for work done
  // on another thread that ends with something for the server's.
  using Post = std::function<void(std::function<void()>)>;
  Post poster() const;
  // Calls `f` on the server's thread every `seconds` from now on (one such call at a time: a
  // second replaces the first).
  void every(double seconds, std::function<void()> f);
  // How many connections are open, and WebSockets among them; any thread.
  std::size_t connectionCount() const;
  std::size_t socketCount() const;

 private:
  class Loop;
  std::shared_ptr<Loop> loop_;
};

}  // namespace paragon
