#pragma once
// A TCP server of text lines. One thread of its own serves every connection without waiting
// on any one of them: it takes the lines as they arrive, hands each to the program's handler
// and writes each answer in one piece. A line longer than kLongestLine closes its connection;
// a client that stays silent or leaves mid-line costs the others nothing.
//
// Threads: the handler and the log are called on the server's thread only; the owner's thread
// makes and destroys the server, and answer() and port() may be called from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/listen_address.h"

namespace paragon {

class LineServer {
 public:
  using ClientId = std::uint64_t;
  static constexpr std::size_t kLongestLine = 1024;
  static constexpr std::size_t kMostClients = 64;

  // What the handler makes of a line.
  struct Reply {
    enum class Kind {
      Answer,  // `text` goes out now
      Later,   // the answer comes through answer(); the client's next lines wait for it
      Close,   // the client asked to leave
    };
    Kind kind = Kind::Answer;
    std::string text;
  };
  using LineHandler = std::function<Reply(ClientId, std::string_view line)>;
  // One line about a client coming or going ("client 127.0.0.1:40312 connected").
  using EventLog = std::function<void(std::string_view)>;

  // Whether a newer line that a client sent while an earlier one waited makes the earlier one
  // void (a newer set of the same kind): the earlier is then not served but answered with the
  // newer one's answer, and an earlier line given Later that the client sent again meanwhile
  // is answered alike, not served twice.
  using Replaces = std::function<bool(std::string_view earlier, std::string_view newer)>;

  // Told of a client that is gone (it left, or made room for a new one): what it was still owed
  // is owed to nobody. The server's thread.
  using ClientGone = std::function<void(ClientId)>;
  // Listens on `address`; raises ProgramEnd with the reason when it cannot. Without `replaces`
  // every line is served. A connection is never closed for its silence alone (a client that
  // sends only when its operator tunes keeps its place): at the limit, the one idle the longest
  // that owes nothing makes room for a new one.
  LineServer(const ListenAddress& address, LineHandler handler, EventLog log,
             Replaces replaces = {}, ClientGone gone = {});
  ~LineServer();
  LineServer(const LineServer&) = delete;
  LineServer& operator=(const LineServer&) = delete;

  // The answer to a line that was given Later; from any thread. A client gone by then is
  // simply not answered.
  void answer(ClientId client, std::string text);
  // The port listened on (the one the system chose for port 0).
  int port() const;
  // How many clients are connected; from any thread.
  std::size_t clientCount() const;

 private:
  class Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace paragon
