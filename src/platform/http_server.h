#pragma once
// An HTTP/1.1 server (Boost.Beast over Asio) on a thread of its own. A request is read whole
// within its time and size bounds and handed to the program's handler, which answers it at
// once or later from any thread (a set waits for the program's thread). A client that leaves
// while its answer is owed is said to the program, so that what it asked is dropped. At most
// kMostConnections are open: a new one takes the place of the one idle the longest, or is
// answered 503 when every one has a request in hand.
//
// Threads: the handler, the gone callback and the log are called on the server's thread only;
// the owner's thread makes and destroys the server; a Respond and port() may be called from any
// thread, a Respond even after the server is gone (it then does nothing).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/listen_address.h"

namespace paragon {

class HttpServer {
 public:
  using ConnectionId = std::uint64_t;
  static constexpr std::size_t kMostConnections = 16;
  static constexpr std::size_t kLargestHeader = 8 * 1024;
  static constexpr double kRequestSeconds = 10;  // to send a whole request, once begun

  struct Request {
    std::string method;  // "POST"
    std::string target;  // "/RPC2"
    std::string contentType;
    std::string body;
    std::string peer;  // "127.0.0.1:40312"
  };
  struct Response {
    int status = 200;
    std::string contentType = "text/xml";
    std::string body;
  };
  // Answers its request once; from any thread.
  using Respond = std::function<void(Response)>;
  using Handler = std::function<void(ConnectionId, const Request&, Respond)>;
  // A connection closed (by its client, or to make room) while its answer was owed.
  using Gone = std::function<void(ConnectionId)>;
  using EventLog = std::function<void(std::string_view)>;

  // Listens on `address` for requests of at most `largestBody` bytes; raises ProgramEnd with
  // the reason when it cannot.
  HttpServer(const ListenAddress& address, std::size_t largestBody, Handler handler, EventLog log,
             Gone gone = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const;
  // How many connections are open; any thread.
  std::size_t connectionCount() const;

 private:
  class Loop;
  std::shared_ptr<Loop> loop_;
};

}  // namespace paragon
