#include "platform/http_server.h"

#include <sys/socket.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/signals_blocked.h"

namespace paragon {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using SteadyTime = std::chrono::steady_clock::time_point;

namespace {

constexpr auto kSummaryPeriod = std::chrono::minutes(1);

std::chrono::steady_clock::duration requestTime() {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(HttpServer::kRequestSeconds));
}

std::string peerText(const tcp::socket& s) {
  error_code e;
  const tcp::endpoint peer = s.remote_endpoint(e);
  if (e) return "?";
  return addressText(static_cast<const sockaddr*>(peer.data()));
}

}  // namespace

// Threads: the owner's thread makes and stops it; the server's thread runs the io_context and
// alone touches the acceptor and the connections. A Respond reaches that thread through post(),
// which does nothing once the loop has stopped.
class HttpServer::Loop : public std::enable_shared_from_this<Loop> {
 public:
  Loop(const ListenAddress& address, std::size_t largestBody, Handler handler, EventLog log,
       Gone gone)
      : largestBody_(largestBody),
        handler_(std::move(handler)),
        log_(std::move(log)),
        gone_(std::move(gone)) {
    OwnedFd fd = listenOn(address);
    port_ = boundPort(fd.get());
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    acceptor_.assign(bound.ss_family == AF_INET6 ? tcp::v6() : tcp::v4(), fd.release());
  }

  void start() {
    accept();
    const SignalsBlocked blocked;
    thread_ = std::thread([this] { io_.run(); });
  }

  void stop() {
    {
      std::lock_guard lock(postMutex_);
      stopped_ = true;
    }
    io_.stop();
    if (thread_.joinable()) thread_.join();
    connections_.clear();
  }

  // Runs `f` on the server's thread, unless the server has stopped.
  void post(std::function<void()> f) {
    std::lock_guard lock(postMutex_);
    if (!stopped_) asio::post(io_, std::move(f));
  }

  int port() const { return port_; }
  std::size_t count() const { return count_; }

 private:
  class Connection;

  void accept();
  void admit(tcp::socket socket);
  bool makeRoom();
  void refuse(tcp::socket socket, const std::string& peer);
  void remove(const Connection* c);
  void log(const std::string& line) const {
    if (log_) log_(line);
  }

  asio::io_context io_{1};
  tcp::acceptor acceptor_{io_};
  asio::steady_timer retry_{io_};
  const std::size_t largestBody_;
  Handler handler_;
  EventLog log_;
  Gone gone_;
  int port_ = 0;
  std::list<std::shared_ptr<Connection>> connections_;
  std::atomic<std::size_t> count_{0};
  ConnectionId lastId_ = 0;
  SteadyTime refusalsSaid_{};
  std::size_t refusedSince_ = 0;
  std::mutex postMutex_;
  bool stopped_ = false;
  std::thread thread_;
};

// One client's connection: idle (waiting for its next request, with no time limit), reading a
// request (within kRequestSeconds), owed an answer (and watched for leaving meanwhile), or
// writing the answer.
class HttpServer::Loop::Connection : public std::enable_shared_from_this<Connection> {
 public:
  enum class State { Idle, Reading, Owed, Writing, Closed };

  Connection(Loop& loop, tcp::socket socket, ConnectionId id, std::string peer)
      : loop_(loop), stream_(std::move(socket)), id_(id), peer_(std::move(peer)) {
    error_code e;
    stream_.socket().non_blocking(true, e);
  }

  State state() const { return state_; }
  SteadyTime lastActive() const { return lastActive_; }

  void waitForRequest() {
    state_ = State::Idle;
    lastActive_ = std::chrono::steady_clock::now();
    if (buffer_.size() > 0) return read();  // the next request came with the last one
    stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code e) {
      if (!e && self->state_ == State::Idle) self->read();
    });
  }

  void close() {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    error_code e;
    stream_.socket().shutdown(tcp::socket::shutdown_both, e);
    stream_.socket().close(e);
    loop_.remove(this);
  }

  // The answer to the request numbered `serial`, on the server's thread.
  void answer(std::uint64_t serial, const Response& r) {
    if (state_ != State::Owed || serial != serial_) return;
    write(r, keepAlive_);
  }

 private:
  void read() {
    state_ = State::Reading;
    parser_.emplace();
    parser_->body_limit(loop_.largestBody_);
    parser_->header_limit(static_cast<std::uint32_t>(kLargestHeader));
    stream_.expires_after(requestTime());
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](error_code e, std::size_t) { self->onRead(e); });
  }

  void onRead(error_code e) {
    if (state_ != State::Reading) return;
    if (e == http::error::body_limit)
      return write(
          {413, "text/plain",
           "the request is larger than " + std::to_string(loop_.largestBody_ / 1024) + " KB\n"},
          false);
    if (e == http::error::header_limit)
      return write({431, "text/plain", "the request's header is too large\n"}, false);
    if (e == http::error::end_of_stream || e == asio::error::eof || e == beast::error::timeout ||
        e == asio::error::connection_reset || e == asio::error::operation_aborted ||
        e == asio::error::bad_descriptor)
      return close();
    if (e) return write({400, "text/plain", "a malformed request: " + e.message() + "\n"}, false);
    stream_.expires_never();
    const auto& message = parser_->get();
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    Request request{std::string(message.method_string()), std::string(message.target()),
                    std::string(message[http::field::content_type]), message.body(), peer_};
    parser_.reset();
    state_ = State::Owed;
    const std::uint64_t serial = ++serial_;
    watchForLeaving();
    Respond respond = [weakLoop = loop_.weak_from_this(), weakSelf = weak_from_this(),
                       serial](Response r) {
      const auto loop = weakLoop.lock();
      if (!loop) return;
      loop->post([weakSelf, serial, r = std::move(r)] {
        if (const auto self = weakSelf.lock()) self->answer(serial, r);
      });
    };
    try {
      loop_.handler_(id_, request, std::move(respond));
    } catch (const std::exception& failure) {
      answer(serial, {500, "text/plain", std::string(failure.what()) + "\n"});
    }
  }

  // While its answer is owed, a readable socket is a client that left (or, rarely, one that
  // sent its next request early, which then waits in the socket for this answer).
  void watchForLeaving() {
    stream_.socket().async_wait(
        tcp::socket::wait_read, [self = shared_from_this(), serial = serial_](error_code e) {
          if (e || self->state_ != State::Owed || serial != self->serial_) return;
          char byte = 0;
          error_code r;
          const std::size_t n =
              self->stream_.socket().receive(asio::buffer(&byte, 1), tcp::socket::message_peek, r);
          if (r == asio::error::would_block || r == asio::error::try_again)
            return self->watchForLeaving();
          if (n == 0 || r) self->leave();
        });
  }

  void leave() {
    if (loop_.gone_) loop_.gone_(id_);
    close();
  }

  void write(const Response& r, bool keepAlive) {
    state_ = State::Writing;
    error_code e;
    stream_.socket().cancel(e);  // ends the watch for leaving
    response_ = {static_cast<http::status>(r.status), version_ ? version_ : 11};
    response_.set(http::field::server, "paragon-rigd");
    response_.set(http::field::content_type, r.contentType);
    response_.body() = r.body;
    response_.keep_alive(keepAlive);
    response_.prepare_payload();
    stream_.expires_after(requestTime());
    http::async_write(stream_, response_, [self = shared_from_this()](error_code w, std::size_t) {
      if (self->state_ != State::Writing) return;
      if (w || !self->response_.keep_alive()) return self->close();
      self->stream_.expires_never();
      self->waitForRequest();
    });
  }

  Loop& loop_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  const ConnectionId id_;
  const std::string peer_;
  State state_ = State::Idle;
  SteadyTime lastActive_ = std::chrono::steady_clock::now();
  std::uint64_t serial_ = 0;
  bool keepAlive_ = true;
  unsigned version_ = 11;
};

void HttpServer::Loop::accept() {
  acceptor_.async_accept([this](error_code e, tcp::socket socket) {
    if (e == asio::error::operation_aborted) return;
    if (e) {
      // Out of descriptors, say: tried again shortly rather than at once in a loop.
      retry_.expires_after(std::chrono::milliseconds(100));
      retry_.async_wait([this](error_code t) {
        if (!t) accept();
      });
      return;
    }
    admit(std::move(socket));
    accept();
  });
}

void HttpServer::Loop::admit(tcp::socket socket) {
  std::string peer = peerText(socket);
  if (connections_.size() >= kMostConnections && !makeRoom())
    return refuse(std::move(socket), peer);
  auto c = std::make_shared<Connection>(*this, std::move(socket), ++lastId_, std::move(peer));
  connections_.push_back(c);
  count_ = connections_.size();
  c->waitForRequest();
}

// The connection idle the longest gives its place; none when each has a request in hand.
bool HttpServer::Loop::makeRoom() {
  std::shared_ptr<Connection> oldest;
  for (const auto& c : connections_)
    if (c->state() == Connection::State::Idle &&
        (!oldest || c->lastActive() < oldest->lastActive()))
      oldest = c;
  if (!oldest) return false;
  oldest->close();
  return true;
}

void HttpServer::Loop::refuse(tcp::socket socket, const std::string& peer) {
  const std::string text =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nConnection: close\r\n"
      "Content-Length: 39\r\n\r\nevery connection has a request in hand\n";
  error_code e;
  socket.non_blocking(true, e);
  socket.write_some(asio::buffer(text), e);
  socket.shutdown(tcp::socket::shutdown_both, e);
  socket.close(e);
  // The first refusal is said; those after it within the minute are counted in one line.
  const SteadyTime now = std::chrono::steady_clock::now();
  if (refusedSince_ == 0 && now - refusalsSaid_ >= kSummaryPeriod) {
    log("client " + peer + " refused: " + std::to_string(kMostConnections) +
        " connections each have a request in hand");
    refusalsSaid_ = now;
    return;
  }
  ++refusedSince_;
  if (now - refusalsSaid_ >= kSummaryPeriod) {
    log(std::to_string(refusedSince_) + " more clients refused in the last minute");
    refusedSince_ = 0;
    refusalsSaid_ = now;
  }
}

void HttpServer::Loop::remove(const Connection* c) {
  connections_.remove_if([c](const std::shared_ptr<Connection>& p) { return p.get() == c; });
  count_ = connections_.size();
}

HttpServer::HttpServer(const ListenAddress& address, std::size_t largestBody, Handler handler,
                       EventLog log, Gone gone)
    : loop_(std::make_shared<Loop>(address, largestBody, std::move(handler), std::move(log),
                                   std::move(gone))) {
  loop_->start();
}

HttpServer::~HttpServer() { loop_->stop(); }

int HttpServer::port() const { return loop_->port(); }

std::size_t HttpServer::connectionCount() const { return loop_->count(); }

}  // namespace paragon
