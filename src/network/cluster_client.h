#pragma once
// A DX-cluster node's spots, on a thread of its own: a telnet client of the node the operator
// names (none is contacted otherwise) that logs in with the call sign at the node's prompt,
// reads the spot lines among what the node sends, and hands each on. A connection that drops
// (or a node silent for a quarter of an hour) is made again with a backoff, at most three times a
// minute; each state is said in the log and to whoever shows it (the pages). It never waits on
// the radio's thread.
//
// Threads: the owner makes and destroys it; the callbacks are called on its own thread.
#include <functional>
#include <string>
#include <thread>

#include "network/dx_spots.h"
#include "platform/wakeup.h"

namespace paragon {

struct ClusterSettings {
  std::string host;
  int port = 0;
  std::string call;  // the operator's call sign, given at the node's login prompt
};

struct ClusterTiming {
  double connectSeconds = 10;     // for the node to take the connection
  double firstRetrySeconds = 5;   // after a connection that was had
  double retrySeconds = 20;       // between two tries: three a minute at most
  double quietSeconds = 15 * 60;  // a node silent this long is taken as gone
  double reportSeconds = 60;      // lines skipped and floods are said at most this often
};

class ClusterClient {
 public:
  using Spots = std::function<void(DxSpot spot)>;
  // The state in the pages' words, and whether spots come.
  using States = std::function<void(const std::string& words, bool receiving)>;
  using Log = std::function<void(const std::string&)>;

  ClusterClient(ClusterSettings settings, Spots spots, States states, Log log,
                ClusterTiming timing = {});
  ~ClusterClient();
  ClusterClient(const ClusterClient&) = delete;
  ClusterClient& operator=(const ClusterClient&) = delete;

 private:
  void run();
  // Reads the node until the connection ends (a Fault) or the client stops.
  void serve(class TcpConnection& node);

  const ClusterSettings settings_;
  const std::string name_;  // "host:port"
  Spots spots_;
  States states_;
  Log log_;
  const ClusterTiming timing_;
  Wakeup stop_;
  std::thread thread_;  // last: it uses everything above
};

}  // namespace paragon
