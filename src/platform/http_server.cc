#include "platform/http_server.h"

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/program_end.h"
#include "platform/signals_blocked.h"

namespace paragon {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using SteadyTime = std::chrono::steady_clock::time_point;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

namespace {

constexpr auto kSummaryPeriod = std::chrono::minutes(1);
constexpr auto kSocketIdle = std::chrono::seconds(30);  // a WebSocket pinged after this
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

std::chrono::steady_clock::duration seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}
std::chrono::steady_clock::duration requestTime() { return seconds(HttpServer::kRequestSeconds); }
std::chrono::steady_clock::duration headerTime() { return seconds(HttpServer::kHeaderSeconds); }

tcp::socket& socketOf(PlainStream& s) { return s.socket(); }
tcp::socket& socketOf(TlsStream& s) { return beast::get_lowest_layer(s).socket(); }
PlainStream& lowest(PlainStream& s) { return s; }
PlainStream& lowest(TlsStream& s) { return beast::get_lowest_layer(s); }

std::string peerText(const tcp::socket& s) {
  error_code e;
  const tcp::endpoint peer = s.remote_endpoint(e);
  if (e) return "?";
  return addressText(static_cast<const sockaddr*>(peer.data()));
}

std::string peerHost(const tcp::socket& s) {
  error_code e;
  const tcp::endpoint peer = s.remote_endpoint(e);
  return e ? "?" : peer.address().to_string();
}

}  // namespace

// Threads: the owner's thread makes and stops it; the server's thread runs the io_context and
// alone touches the acceptor and the connections. A Respond or a WebSocket's send reaches that
// thread through post(), which does nothing once the loop has stopped.
class HttpServer::Loop : public std::enable_shared_from_this<Loop> {
 public:
  Loop(const ListenAddress& address, std::size_t largestBody, Handler handler, EventLog log,
       Gone gone, const std::optional<Tls>& tls)
      : largestBody_(largestBody),
        handler_(std::move(handler)),
        log_(std::move(log)),
        gone_(std::move(gone)) {
    if (tls) {
      tls_.emplace(ssl::context::tls_server);
      tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                        ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
      error_code e;
      tls_->use_certificate_chain_file(tls->certificateFile, e);
      if (e)
        throw ProgramEnd{
            1, "the certificate " + tls->certificateFile + " does not load: " + e.message()};
      tls_->use_private_key_file(tls->keyFile, ssl::context::pem, e);
      if (e) throw ProgramEnd{1, "the key " + tls->keyFile + " does not load: " + e.message()};
    }
    OwnedFd fd = listenOn(address);
    port_ = boundPort(fd.get());
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    acceptor_.assign(bound.ss_family == AF_INET6 ? tcp::v6() : tcp::v4(), fd.release());
  }

  void start() {
    if (thread_.joinable()) return;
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
    for (const auto& weak : pages_)
      if (const auto page = weak.lock()) page->drop();
    pages_.clear();
  }

  // Runs `f` on the server's thread, unless the server has stopped.
  void post(std::function<void()> f) {
    std::lock_guard lock(postMutex_);
    if (!stopped_) asio::post(io_, std::move(f));
  }

  int port() const { return port_; }
  std::size_t count() const { return count_; }

  void every(std::chrono::steady_clock::duration period, std::function<void()> f) {
    post([this, period, f = std::move(f)]() mutable {
      tickFn_ = std::move(f);
      tickPeriod_ = period;
      tick();
    });
  }
  std::size_t sockets() const { return *sockets_; }

  // What any connection is to the loop: its state, for making room, and its close.
  class Place {
   public:
    virtual ~Place() = default;
    // Whether it may make room: it owes nothing (silent, handshaking, or reading a request).
    virtual bool mayMakeRoom() const = 0;
    // When it last got anywhere: connected, handshaken, a request read or answered.
    virtual SteadyTime lastActive() const = 0;
    virtual const std::string& host() const = 0;
    virtual void close() = 0;
  };

  // An open WebSocket, as the loop knows it: dropped when the loop stops.
  class Page {
   public:
    virtual ~Page() = default;
    virtual void drop() = 0;
  };

  template <class Stream>
  class Connection;
  template <class Stream>
  class Socket;

  void remove(const Place* p) {
    connections_.remove_if([p](const std::shared_ptr<Place>& c) { return c.get() == p; });
    count_ = connections_.size();
  }
  void keep(const std::shared_ptr<Page>& page) {
    std::erase_if(pages_, [](const std::weak_ptr<Page>& p) { return p.expired(); });
    pages_.push_back(page);
  }
  // The count of open WebSockets, which a socket keeps even past the loop's end.
  std::shared_ptr<std::atomic<std::size_t>> socketCounter() const { return sockets_; }

 private:
  void tick() {
    tick_.expires_after(tickPeriod_);
    tick_.async_wait([this](error_code e) {
      if (e) return;
      if (tickFn_) tickFn_();
      tick();
    });
  }
  void accept();
  void admit(tcp::socket socket);
  bool makeRoom(const std::string* host = nullptr);
  void refuse(tcp::socket socket, const std::string& peer);
  void log(const std::string& line) const {
    if (log_) log_(line);
  }

 public:
  asio::io_context io_{1};

 private:
  tcp::acceptor acceptor_{io_};
  asio::steady_timer retry_{io_};
  asio::steady_timer tick_{io_};
  std::function<void()> tickFn_;
  std::chrono::steady_clock::duration tickPeriod_{};
  std::optional<ssl::context> tls_;

 public:
  const std::size_t largestBody_;
  Handler handler_;
  EventLog log_;
  Gone gone_;

 private:
  int port_ = 0;
  std::list<std::shared_ptr<Place>> connections_;
  std::list<std::weak_ptr<Page>> pages_;
  std::atomic<std::size_t> count_{0};
  std::shared_ptr<std::atomic<std::size_t>> sockets_ =
      std::make_shared<std::atomic<std::size_t>>(0);
  ConnectionId lastId_ = 0;
  SteadyTime refusalsSaid_{};
  std::size_t refusedSince_ = 0;
  std::mutex postMutex_;
  bool stopped_ = false;
  std::thread thread_;
};

// An accepted WebSocket: its messages read one after the other, those sent written one after
// the other; pinged while idle, so that a page gone without a word is seen gone. One write or
// the close at a time runs beside the one read, as the stream allows: a close asked while a
// message is being written waits for that write, and a second close is nothing. A close that
// the page does not answer within kCloseSeconds drops the connection, and a dropped connection
// frees the socket once its operations have ended with it.
template <class Stream>
class HttpServer::Loop::Socket : public WebSocket,
                                 public Loop::Page,
                                 public std::enable_shared_from_this<Socket<Stream>> {
 public:
  Socket(Loop& loop, Stream stream, std::shared_ptr<SocketEvents> events)
      : loop_(loop),
        ws_(std::in_place, std::move(stream)),
        events_(std::move(events)),
        counter_(loop.socketCounter()),
        closeTimer_(std::in_place, loop.io_) {
    ++*counter_;
  }
  ~Socket() override { uncount(); }

  void accept(const http::request<http::string_body>& request) {
    websocket::stream_base::timeout t{};
    t.handshake_timeout = closeTime();
    t.idle_timeout = kSocketIdle;
    t.keep_alive_pings = true;
    lowest(ws_->next_layer()).expires_never();
    ws_->set_option(t);
    ws_->read_message_max(kLargestMessage);
    ws_->async_accept(request, [self = this->shared_from_this()](error_code e) {
      if (e) return self->ended();
      if (self->events_->opened) self->events_->opened(self);
      self->read();
    });
  }

  void send(SocketMessage message) override {
    loop_.post([weak = this->weak_from_this(), message = std::move(message)]() mutable {
      const auto self = weak.lock();
      if (!self || self->closing_ || self->closed_) return;
      // A page that has not read its answers for so long is too far behind to be served.
      if (!self->queue_.push(std::move(message))) return self->beginClose();
      if (!self->writing_) self->writeNext();
    });
  }

  void close() override {
    loop_.post([weak = this->weak_from_this()] {
      if (const auto self = weak.lock()) self->beginClose();
    });
  }

  // The loop has stopped: what the stream still holds (operations that will never run) goes
  // with it, and so does what they hold of this socket.
  void drop() override {
    closed_ = true;
    uncount();
    ws_.reset();
    closeTimer_.reset();
  }

 private:
  static std::chrono::steady_clock::duration closeTime() {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kCloseSeconds));
  }

  void read() {
    ws_->async_read(buffer_, [self = this->shared_from_this()](error_code e, std::size_t) {
      if (e) return self->ended();
      const std::string text = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      try {
        if (self->events_->message && !self->closing_ && !self->closed_)
          self->events_->message(text);
      } catch (const std::exception&) {
        return self->ended();  // a message the program could not take ends its page
      }
      if (!self->closed_) self->read();
    });
  }

  void writeNext() {
    writing_ = true;
    ws_->binary(queue_.front().binary);
    ws_->async_write(asio::buffer(queue_.front().bytes),
                     [self = this->shared_from_this()](error_code e, std::size_t) {
                       self->writing_ = false;
                       if (e || self->closed_) return self->ended();
                       self->queue_.pop();
                       if (self->closing_) return self->sendClose();
                       if (!self->queue_.empty()) self->writeNext();
                     });
  }

  void beginClose() {
    if (closing_ || closed_) return;
    closing_ = true;
    queue_.keepOnlyFront();  // the one being written finishes; no more
    closeTimer_->expires_after(closeTime());
    closeTimer_->async_wait([weak = this->weak_from_this()](error_code e) {
      const auto self = weak.lock();
      if (!e && self) self->ended();
    });
    if (!writing_) sendClose();
  }

  void sendClose() {
    ws_->async_close(websocket::close_code::normal,
                     [self = this->shared_from_this()](error_code) { self->ended(); });
  }

  void ended() {
    if (closed_) return;
    closed_ = true;
    queue_.clear();
    closeTimer_->cancel();
    error_code e;
    socketOf(ws_->next_layer()).close(e);  // what waits on the connection ends with it
    uncount();
    if (events_->closed) events_->closed();
  }

  void uncount() {
    if (counted_) --*counter_;
    counted_ = false;
  }

  Loop& loop_;
  std::optional<websocket::stream<Stream>> ws_;
  std::shared_ptr<SocketEvents> events_;
  beast::flat_buffer buffer_;
  SendQueue queue_{kMostQueuedBytes};
  std::shared_ptr<std::atomic<std::size_t>> counter_;
  std::optional<asio::steady_timer> closeTimer_;  // bound to the loop, as the stream is
  bool counted_ = true, writing_ = false, closing_ = false, closed_ = false;
};

// One client's connection: idle (waiting for its next request, with no time limit), reading a
// request (within kRequestSeconds), owed an answer (and watched for leaving meanwhile), or
// writing the answer.
template <class Stream>
class HttpServer::Loop::Connection : public Place,
                                     public std::enable_shared_from_this<Connection<Stream>> {
 public:
  enum class State { Handshake, Idle, Reading, Owed, Writing, Closed };

  Connection(Loop& loop, Stream stream, ConnectionId id, std::string peer, std::string host)
      : loop_(loop),
        stream_(std::move(stream)),
        id_(id),
        peer_(std::move(peer)),
        peerHost_(std::move(host)) {
    error_code e;
    socketOf(stream_).non_blocking(true, e);
  }

  bool mayMakeRoom() const override {
    return state_ == State::Handshake || state_ == State::Idle || state_ == State::Reading;
  }
  SteadyTime lastActive() const override { return lastActive_; }
  const std::string& host() const override { return peerHost_; }

  void begin() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      state_ = State::Handshake;
      lowest(stream_).expires_after(headerTime());
      stream_.async_handshake(ssl::stream_base::server,
                              [self = this->shared_from_this()](error_code e) {
                                if (e) return self->close();
                                lowest(self->stream_).expires_never();
                                self->waitForRequest();
                              });
    } else {
      waitForRequest();
    }
  }

  void close() override {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    error_code e;
    socketOf(stream_).shutdown(tcp::socket::shutdown_both, e);
    socketOf(stream_).close(e);
    loop_.remove(this);
  }

  // The answer to the request numbered `serial`, on the server's thread.
  void answer(std::uint64_t serial, Response r) {
    if (state_ != State::Owed || serial != serial_) return;
    if (r.upgrade && request_ && websocket::is_upgrade(*request_)) return upgrade(std::move(r));
    write(r, keepAlive_);
  }

 private:
  void waitForRequest() {
    state_ = State::Idle;
    lastActive_ = std::chrono::steady_clock::now();
    if (buffer_.size() > 0) return read();  // the next request came with the last one
    // TLS may have taken the next request off the socket already (with the handshake's last
    // bytes, say), where the socket's readiness never shows it: its first bytes are read
    // through TLS, with no time limit, and the request then within its time.
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      stream_.async_read_some(buffer_.prepare(4096),
                              [self = this->shared_from_this()](error_code e, std::size_t n) {
                                if (self->state_ != State::Idle) return;
                                if (e) return self->close();
                                self->buffer_.commit(n);
                                self->read();
                              });
      return;
    }
    socketOf(stream_).async_wait(tcp::socket::wait_read,
                                 [self = this->shared_from_this()](error_code e) {
                                   if (!e && self->state_ == State::Idle) self->read();
                                 });
  }

  // The header within its time, then the body within the request's.
  void read() {
    state_ = State::Reading;
    parser_.emplace();
    parser_->body_limit(loop_.largestBody_);
    parser_->header_limit(static_cast<std::uint32_t>(kLargestHeader));
    lowest(stream_).expires_after(headerTime());
    http::async_read_header(
        stream_, buffer_, *parser_, [self = this->shared_from_this()](error_code e, std::size_t) {
          if (self->state_ != State::Reading) return;
          if (e || self->parser_->is_done()) return self->onRead(e);
          lowest(self->stream_).expires_after(requestTime());
          // A client that asks whether to send its body is told to go on at once, not left to
          // wait for its own time-out before it sends.
          if (beast::iequals(self->parser_->get()[http::field::expect], "100-continue"))
            return asio::async_write(self->stream_, asio::buffer(kContinue),
                                     [self](error_code w, std::size_t) {
                                       if (w) return self->onRead(w);
                                       self->readBody();
                                     });
          self->readBody();
        });
  }

  void readBody() {
    http::async_read(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](error_code b, std::size_t) { self->onRead(b); });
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
        e == asio::error::bad_descriptor || e == ssl::error::stream_truncated)
      return close();
    if (e) return write({400, "text/plain", "a malformed request: " + e.message() + "\n"}, false);
    lowest(stream_).expires_never();
    request_ = parser_->release();
    parser_.reset();
    const auto& message = *request_;
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    Request request{std::string(message.method_string()),
                    std::string(message.target()),
                    std::string(message[http::field::content_type]),
                    message.body(),
                    peer_,
                    peerHost_,
                    std::string(message[http::field::host]),
                    std::string(message[http::field::origin]),
                    std::string(message[http::field::cookie]),
                    websocket::is_upgrade(message)};
    state_ = State::Owed;
    const std::uint64_t serial = ++serial_;
    watchForLeaving();
    Respond respond = [weakLoop = loop_.weak_from_this(), weakSelf = this->weak_from_this(),
                       serial](Response r) {
      const auto loop = weakLoop.lock();
      if (!loop) return;
      loop->post([weakSelf, serial, r = std::move(r)]() mutable {
        if (const auto self = weakSelf.lock()) self->answer(serial, std::move(r));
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
    socketOf(stream_).async_wait(
        tcp::socket::wait_read, [self = this->shared_from_this(), serial = serial_](error_code e) {
          if (e || self->state_ != State::Owed || serial != self->serial_) return;
          char byte = 0;
          error_code r;
          const std::size_t n =
              socketOf(self->stream_).receive(asio::buffer(&byte, 1), tcp::socket::message_peek, r);
          if (r == asio::error::would_block || r == asio::error::try_again)
            return self->watchForLeaving();
          if (n == 0 || r) self->leave();
        });
  }

  void leave() {
    if (loop_.gone_) loop_.gone_(id_);
    close();
  }

  void upgrade(Response r) {
    if (loop_.sockets() >= kMostSockets)
      return write({503, "text/plain", std::to_string(kMostSockets) + " pages are open already\n"},
                   false);
    error_code e;
    socketOf(stream_).cancel(e);  // ends the watch for leaving
    state_ = State::Closed;       // the socket now owns the stream
    auto socket = std::make_shared<Socket<Stream>>(loop_, std::move(stream_), r.upgrade);
    loop_.keep(socket);
    loop_.remove(this);
    socket->accept(*request_);
  }

  void write(const Response& r, bool keepAlive) {
    state_ = State::Writing;
    error_code e;
    socketOf(stream_).cancel(e);  // ends the watch for leaving
    response_ = {static_cast<http::status>(r.status), version_ ? version_ : 11};
    response_.set(http::field::server, "paragon-rigd");
    response_.set(http::field::content_type, r.contentType);
    for (const auto& [name, value] : r.headers) response_.set(name, value);
    response_.body() = r.body;
    response_.keep_alive(keepAlive);
    response_.prepare_payload();
    lowest(stream_).expires_after(requestTime());
    http::async_write(stream_, response_,
                      [self = this->shared_from_this()](error_code w, std::size_t) {
                        if (self->state_ != State::Writing) return;
                        if (w || !self->response_.keep_alive()) return self->close();
                        lowest(self->stream_).expires_never();
                        self->waitForRequest();
                      });
  }

  Loop& loop_;
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::request<http::string_body>> request_;
  http::response<http::string_body> response_;
  const ConnectionId id_;
  const std::string peer_, peerHost_;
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
  std::string peer = peerText(socket), host = peerHost(socket);
  const auto fromHost = static_cast<std::size_t>(
      std::count_if(connections_.begin(), connections_.end(),
                    [&host](const std::shared_ptr<Place>& c) { return c->host() == host; }));
  if (fromHost >= kMostFromOneAddress ? !makeRoom(&host)
                                      : connections_.size() >= kMostConnections && !makeRoom())
    return refuse(std::move(socket), peer);
  const ConnectionId id = ++lastId_;
  if (tls_) {
    auto c = std::make_shared<Connection<TlsStream>>(
        *this, TlsStream(PlainStream(std::move(socket)), *tls_), id, std::move(peer),
        std::move(host));
    connections_.push_back(c);
    c->begin();
  } else {
    auto c = std::make_shared<Connection<PlainStream>>(*this, PlainStream(std::move(socket)), id,
                                                       std::move(peer), std::move(host));
    connections_.push_back(c);
    c->begin();
  }
  count_ = connections_.size();
}

// The connection (of `host`, when named) that has sent least for longest gives its place; none
// when each has a request in hand.
bool HttpServer::Loop::makeRoom(const std::string* host) {
  std::shared_ptr<Place> oldest;
  for (const auto& c : connections_)
    if (c->mayMakeRoom() && (!host || c->host() == *host) &&
        (!oldest || c->lastActive() < oldest->lastActive()))
      oldest = c;
  if (!oldest) return false;
  oldest->close();
  return true;
}

void HttpServer::Loop::refuse(tcp::socket socket, const std::string& peer) {
  const std::string text =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nConnection: close\r\n"
      "Retry-After: 1\r\nContent-Length: 39\r\n\r\nevery connection has a request in hand\n";
  error_code e;
  socket.non_blocking(true, e);
  if (!tls_) socket.write_some(asio::buffer(text), e);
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

HttpServer::HttpServer(const ListenAddress& address, std::size_t largestBody, Handler handler,
                       EventLog log, Gone gone, const std::optional<Tls>& tls, bool later)
    : loop_(std::make_shared<Loop>(address, largestBody, std::move(handler), std::move(log),
                                   std::move(gone), tls)) {
  if (!later) loop_->start();
}

void HttpServer::start() { loop_->start(); }

void HttpServer::stop() { loop_->stop(); }

HttpServer::~HttpServer() { loop_->stop(); }

int HttpServer::port() const { return loop_->port(); }

void HttpServer::post(std::function<void()> f) { loop_->post(std::move(f)); }

HttpServer::Post HttpServer::poster() const {
  return [weak = std::weak_ptr<Loop>(loop_)](std::function<void()> f) {
    if (const auto loop = weak.lock()) loop->post(std::move(f));
  };
}

void HttpServer::every(double seconds, std::function<void()> f) {
  loop_->every(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds)),
               std::move(f));
}

std::size_t HttpServer::connectionCount() const { return loop_->count(); }

std::size_t HttpServer::socketCount() const { return loop_->sockets(); }

}  // namespace paragon
