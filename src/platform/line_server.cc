#include "platform/line_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/listen_address.h"
#include "platform/owned_fd.h"
#include "platform/program_end.h"
#include "platform/signals_blocked.h"
#include "platform/thread_annotations.h"
#include "platform/wakeup.h"

namespace paragon {
namespace {

// What a client may leave unread before it is given up: far more than any answer.
constexpr std::size_t kMostUnread = 1 << 20;

}  // namespace

// Threads: the owner's thread makes and destroys it and may call answer and port; the server's
// thread runs run() and alone touches the listener and the clients. What they share is the
// answers given Later, guarded by mutex_, and the stop flag.
class LineServer::Loop {
 public:
  Loop(const ListenAddress& address, LineHandler handler, EventLog log, Replaces replaces,
       ClientGone gone)
      : listener_(listenOn(address)),
        handler_(std::move(handler)),
        replaces_(std::move(replaces)),
        log_(std::move(log)),
        gone_(std::move(gone)) {
    port_ = boundPort(listener_.get());
    const SignalsBlocked blocked;
    thread_ = std::thread([this] { run(); });
  }

  ~Loop() {
    stopping_ = true;
    wake_.signal();
    thread_.join();
  }

  void answer(ClientId id, std::string text) EXCLUDES(mutex_) {
    {
      MutexLock lock(mutex_);
      answers_.emplace_back(id, std::move(text));
    }
    wake_.signal();
  }

  int port() const { return port_; }
  std::size_t clientCount() const { return connected_; }

 private:
  struct Client {
    OwnedFd fd;
    std::string peer;
    std::string in;
    std::string out;
    bool waiting = false;   // an answer is owed Later
    bool ended = false;     // it has sent all it will send; its last lines are still served
    bool closing = false;   // leaves once its answers are written
    double lastLine = 0;    // when it connected or last sent a whole line
    bool logged = false;    // its coming was logged: so is its going
    std::string laterLine;  // the line whose answer is owed Later
    int alsoOwed = 0;       // lines it replaced, owed the same answer
  };

  // The host of a peer "1.2.3.4:40312" or "[::1]:40312".
  static std::string hostOf(const std::string& peer) {
    return peer.substr(0, std::min(peer.rfind(':'), peer.size()));
  }

  // A host is logged when it first connects, then once a minute at most with a count: a client
  // that connects for every command (rig-remote does) is not two lines a command.
  struct HostSeen {
    int since = 0;          // connections since the last line about it
    double summaryDue = 0;  // when the next line about it may come
  };

  // Milliseconds until a host's count is due, for the poll; -1: none is.
  int untilSummary() const {
    double first = refusedSince_ > 0 ? std::max(0.0, refusalsDue_ - now()) : -1;
    if (evictedSince_ > 0) {
      const double left = std::max(0.0, evictionsDue_ - now());
      if (first < 0 || left < first) first = left;
    }
    const double at = now();
    for (const auto& [host, seen] : hosts_)
      if (seen.since > 0) {
        const double left = std::max(0.0, seen.summaryDue - at);
        if (first < 0 || left < first) first = left;
      }
    return first < 0 ? -1 : static_cast<int>(first * 1000) + 1;
  }

  void summarize() {
    const double at = now();
    if (refusedSince_ > 0 && at >= refusalsDue_) {
      log(std::to_string(refusedSince_) + " more connection" + (refusedSince_ == 1 ? "" : "s") +
          " refused in the last minute: " + std::to_string(kMostClients) +
          " clients are connected already");
      refusedSince_ = 0;
      refusalsDue_ = at + kSummarySeconds;
    }
    if (evictedSince_ > 0 && at >= evictionsDue_) {
      log(std::to_string(evictedSince_) + " more connection" + (evictedSince_ == 1 ? "" : "s") +
          " closed in the last minute to make room for new ones");
      evictedSince_ = 0;
      evictionsDue_ = at + kSummarySeconds;
    }
    for (auto& [host, seen] : hosts_) {
      if (seen.since == 0 || at < seen.summaryDue) continue;
      log(host + ": " + std::to_string(seen.since) + " connection" + (seen.since == 1 ? "" : "s") +
          " in the last minute");
      seen.since = 0;
      seen.summaryDue = at + kSummarySeconds;
    }
  }

  // Hosts whose count has been said: forgotten when many have connected (a host then connecting
  // again is logged as a new one).
  void forgetQuietHosts() {
    for (auto it = hosts_.begin(); it != hosts_.end();)
      it = it->second.since == 0 ? hosts_.erase(it) : std::next(it);
  }

  // The earlier of two poll time-outs, -1 standing for none.
  static int earlier(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

  static double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // At the limit, the connection idle the longest makes room for a new one; false when every
  // one is waiting for an answer.
  bool makeRoom() {
    auto oldest = clients_.end();
    for (auto it = clients_.begin(); it != clients_.end(); ++it)
      if (!it->second.waiting && !it->second.closing &&
          (oldest == clients_.end() || it->second.lastLine < oldest->second.lastLine))
        oldest = it;
    if (oldest == clients_.end()) return false;
    // The first is said; those after it within the minute are counted in one line.
    if (evictedSince_ == 0 && now() >= evictionsDue_) {
      leave(oldest->second, "closed to make room for a new connection");
      evictionsDue_ = now() + kSummarySeconds;
    } else {
      ++evictedSince_;
    }
    forget(oldest);
    return true;
  }

  // The server's thread, which started with every signal blocked (signals are the program's
  // main thread's business).
  void run() {
    std::vector<pollfd> fds;
    std::vector<ClientId> ids;
    while (!stopping_) {
      fds.clear();
      ids.clear();
      fds.push_back({wake_.fd(), POLLIN, 0});
      // With no descriptor left for another client, the listener is not watched until one
      // leaves (or a second passes): a waiting connection would wake every poll at once.
      fds.push_back({acceptPaused_ ? -1 : listener_.get(), POLLIN, 0});
      for (auto& [id, c] : clients_) {
        short events = 0;
        if (!c.waiting && !c.closing && !c.ended) events |= POLLIN;
        // One waiting for its answer is watched for leaving: its sets are then owed to nobody.
        // (one that has sent a backlog past what is read ahead is looked at with its answer)
        if (c.waiting && !c.closing && !c.ended && c.in.size() <= 2 * kLongestLine)
          events |= POLLRDHUP;
        if (!c.out.empty()) events |= POLLOUT;
        // A client that has hung up would report it at every poll: it is left out until its
        // owed answer is there to be written.
        fds.push_back({events == 0 && c.ended ? -1 : c.fd.get(), events, 0});
        ids.push_back(id);
      }
      int timeout = untilSummary();
      if (acceptPaused_ && (timeout < 0 || timeout > 1000)) timeout = 1000;
      const int ready = ::poll(fds.data(), fds.size(), timeout);
      if (ready < 0 && errno != EINTR) break;
      if (ready == 0) acceptPaused_ = false;
      summarize();
      if (fds[0].revents & POLLIN) {
        wake_.clear();
        takeAnswers();
      }
      for (std::size_t i = 0; i < ids.size(); ++i) {
        auto it = clients_.find(ids[i]);
        if (it == clients_.end() || fds[i + 2].revents == 0) continue;
        if (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR | POLLRDHUP))
          receive(it->first, it->second);
        if (fds[i + 2].revents & POLLOUT) flush(it->second);
        settle(it->first);
      }
      // After the clients: those that left this round make room first.
      if (fds[1].revents & POLLIN) accept();
      connected_ = clients_.size();
    }
    // The answers the program gave before it stopped the server (a set it let finish) still
    // go out, as far as the clients take them at once.
    takeAnswers();
    for (auto& [id, c] : clients_) {
      if (!c.out.empty()) flush(c);
      if (c.logged) leave(c, "left (server ending)");
    }
    clients_.clear();
    connected_ = 0;
  }

  void accept() {
    for (;;) {
      // Full: the connection waits in the backlog for one round, in which the clients taken
      // last are read and those that left are let go, so that a burst of short connections
      // makes no one idle leave; full still then, the longest idle makes room.
      if (clients_.size() >= kMostClients && !waitedARound_) {
        waitedARound_ = true;
        return;
      }
      sockaddr_storage peer{};
      socklen_t length = sizeof peer;
      OwnedFd fd(::accept4(listener_.get(), reinterpret_cast<sockaddr*>(&peer), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!fd) {
        // None waiting, or one that left before it was taken; or no descriptor to take it.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          if (!saidNoDescriptor_) log("no connection can be taken now: " + systemMessage(errno));
          saidNoDescriptor_ = true;  // said once, until a connection is taken again
          acceptPaused_ = true;
        }
        return;
      }
      saidNoDescriptor_ = false;
      const std::string name = addressText(reinterpret_cast<sockaddr*>(&peer));
      if (clients_.size() >= kMostClients && !makeRoom()) {
        // The first refusal is said; those after it within the minute are counted in one line.
        if (refusedSince_ == 0 && now() >= refusalsDue_) {
          log("client " + name + " refused: " + std::to_string(kMostClients) +
              " clients are connected already");
          refusalsDue_ = now() + kSummarySeconds;
        } else {
          ++refusedSince_;
        }
        continue;
      }
      const int on = 1;
      setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      const ClientId id = nextId_++;
      Client c;
      c.fd = std::move(fd);
      c.peer = name;
      c.lastLine = now();
      if (hosts_.size() >= kMostHostsKept) forgetQuietHosts();
      auto [seen, first] = hosts_.try_emplace(hostOf(name));
      if (first) {
        log("client " + name + " connected");
        c.logged = true;
        seen->second.summaryDue = now() + kSummarySeconds;
      } else {
        ++seen->second.since;
      }
      clients_.emplace(id, std::move(c));
      waitedARound_ = false;
    }
  }

  void receive(ClientId id, Client& c) {
    readAvailable(c);
    serveLines(id, c);
    // A client that has left while an answer is owed to it is gone: what it waited for is owed
    // to nobody (the program drops it), and its place is free at once.
    if (c.ended && c.waiting) {
      c.closing = true;
      c.in.clear();
      c.out.clear();
    }
  }

  // What the client has sent, as far as it is there now.
  void readAvailable(Client& c) {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::recv(c.fd.get(), buf, sizeof buf, 0);
      if (n > 0) {
        c.in.append(buf, static_cast<std::size_t>(n));
        if (c.in.size() > 2 * kLongestLine) break;  // enough to judge; the rest waits
        continue;
      }
      if (n == 0) {
        c.ended = true;
      } else if (errno == EINTR) {
        continue;
      } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        c.closing = true;  // reset by the peer: nothing more can reach it
        c.in.clear();
        c.out.clear();
      }
      break;
    }
  }

  // The next whole line in what the client sent, without its end; none while it has sent no
  // whole line (or a line too long, which closes the connection).
  std::optional<std::string> nextLine(Client& c, bool take) {
    const auto end = c.in.find('\n');
    if (end == std::string::npos) {
      if (!take) return std::nullopt;
      if (c.in.size() > kLongestLine) refuseLong(c);
      if (c.ended) c.closing = true;  // what is left of a line it never ended is dropped
      return std::nullopt;
    }
    if (end > kLongestLine) {
      if (take) refuseLong(c);
      return std::nullopt;
    }
    std::string line = c.in.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (take) {
      c.in.erase(0, end + 1);
      c.lastLine = now();
    }
    return line;
  }

  void serveLines(ClientId id, Client& c) {
    while (!c.waiting && !c.closing) {
      auto line = nextLine(c, true);
      if (!line) return;
      // A line that a newer one sent behind it replaces is answered with that one's answer.
      for (auto newer = nextLine(c, false); newer && replaces_ && replaces_(*line, *newer);
           newer = nextLine(c, false)) {
        line = nextLine(c, true);
        ++c.alsoOwed;
      }
      Reply r = handler_(id, *line);
      if (r.kind == Reply::Kind::Close) c.closing = true;
      if (r.kind == Reply::Kind::Later) {
        c.waiting = true;
        c.laterLine = std::move(*line);
      }
      if (r.kind == Reply::Kind::Answer) answerOwed(c, r.text);
    }
  }

  // An answer for the line just served and for each line it replaced.
  void answerOwed(Client& c, const std::string& text) {
    for (int i = 0; i <= c.alsoOwed; ++i) send(c, text);
    c.alsoOwed = 0;
  }

  void refuseLong(Client& c) {
    log("client " + c.peer + ": a line over " + std::to_string(kLongestLine) +
        " bytes, connection closed");
    c.in.clear();
    c.out.clear();
    c.closing = true;
  }

  void send(Client& c, const std::string& text) {
    c.out += text;
    flush(c);
    if (c.out.size() > kMostUnread) {
      log("client " + c.peer + " reads none of its answers, connection closed");
      c.out.clear();
      c.closing = true;
    }
  }

  void flush(Client& c) {
    while (!c.out.empty()) {
      const ssize_t n = ::send(c.fd.get(), c.out.data(), c.out.size(), MSG_NOSIGNAL);
      if (n > 0) {
        c.out.erase(0, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n < 0 && errno == EINTR) continue;
      c.out.clear();
      c.closing = true;
      return;
    }
  }

  // A client that asked to leave goes once nothing is left to write to it.
  void settle(ClientId id) {
    auto it = clients_.find(id);
    if (it == clients_.end()) return;
    Client& c = it->second;
    if (!c.closing || !c.out.empty()) return;
    if (c.logged) leave(c, "left");
    forget(it);
    acceptPaused_ = false;
  }

  // A client gone: the program drops what it still owed it.
  void forget(std::map<ClientId, Client>::iterator it) {
    const ClientId id = it->first;
    clients_.erase(it);
    if (gone_) gone_(id);
  }

  void leave(Client& c, std::string_view how) { log("client " + c.peer + " " + std::string(how)); }

  void takeAnswers() EXCLUDES(mutex_) {
    std::vector<std::pair<ClientId, std::string>> taken;
    {
      MutexLock lock(mutex_);
      taken.swap(answers_);
    }
    for (auto& [id, text] : taken) {
      auto it = clients_.find(id);
      if (it == clients_.end()) continue;
      Client& c = it->second;
      c.waiting = false;
      if (c.closing) continue;
      answerOwed(c, text);
      // The same line sent again while it was carried out (a client that gave up waiting and
      // asked again) is answered alike, not carried out twice.
      readAvailable(c);
      for (auto again = nextLine(c, false);
           again && *again == c.laterLine && replaces_ && replaces_(c.laterLine, *again);
           again = nextLine(c, false)) {
        nextLine(c, true);
        send(c, text);
      }
      serveLines(id, c);
      settle(id);
    }
  }

  void log(const std::string& line) {
    if (log_) log_(line);
  }

  OwnedFd listener_;
  LineHandler handler_;
  Replaces replaces_;
  EventLog log_;
  Wakeup wake_;
  ClientGone gone_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> connected_{0};  // the clients' count, for any thread
  Mutex mutex_;
  std::vector<std::pair<ClientId, std::string>> answers_ GUARDED_BY(mutex_);
  // The server's thread's own.
  std::map<ClientId, Client> clients_;
  std::map<std::string, HostSeen> hosts_;
  static constexpr double kSummarySeconds = 60;
  static constexpr std::size_t kMostHostsKept = 1024;
  ClientId nextId_ = 1;
  bool acceptPaused_ = false;
  bool saidNoDescriptor_ = false;
  bool waitedARound_ = false;     // a connection found every place taken last round
  std::size_t refusedSince_ = 0;  // refusals counted since the last one said
  double refusalsDue_ = 0;        // when the count is said
  std::size_t evictedSince_ = 0;  // connections closed to make room, since the last one said
  double evictionsDue_ = 0;
  std::thread thread_;
};

LineServer::LineServer(const ListenAddress& address, LineHandler handler, EventLog log,
                       Replaces replaces, ClientGone gone)
    : loop_(std::make_unique<Loop>(address, std::move(handler), std::move(log), std::move(replaces),
                                   std::move(gone))) {}

LineServer::~LineServer() = default;

void LineServer::answer(ClientId client, std::string text) {
  loop_->answer(client, std::move(text));
}

std::size_t LineServer::clientCount() const { return loop_->clientCount(); }

int LineServer::port() const { return loop_->port(); }

}  // namespace paragon
