#pragma once
// The rigctld server of a program that holds the radio. Reads are answered at once on the
// server's own thread, from the last status the program decoded; a set waits for the
// program's thread, which carries it out only between the operator's commands, and is
// refused as busy at any other time, so that no key of a client falls into a dialog.
//
// Threads: the program's thread (the one that talks to the radio) makes and destroys it and
// calls publish, setReady and carryOutSets; the server's thread calls only onLine. What they
// share is guarded by mutex_.
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "network/rig_protocol.h"
#include "platform/line_server.h"
#include "platform/thread_annotations.h"
#include "platform/wakeup.h"

namespace paragon {

class RigService {
 public:
  // Listens on `address`; raises ProgramEnd with the reason when it cannot. `vfoMode`: every
  // connection is in VFO mode from its start (--vfo), as if it had sent set_vfo_opt 1.
  RigService(const ListenAddress& address, LineServer::EventLog log, bool vfoMode = false);

  // What the reads report from now on: the status just decoded, or nullptr when a request
  // for it failed (the reads then answer that the radio did not answer). A status outside the
  // radio's own ranges (line noise decoded) is served as a radio that did not answer, and said
  // once in the log. A failure before any status answers the sets that waited for it. The
  // program's thread.
  void publish(const DecodedStatus* status) EXCLUDES(mutex_);
  // Whether sets are taken now. Leaving that state refuses the sets still waiting, as busy.
  // The program's thread.
  void setReady(bool ready) EXCLUDES(mutex_);
  // Raised while a set waits for the program's thread; any thread.
  const Wakeup& wakeup() const { return wake_; }
  // Carries out the first waiting set with `carryOut`, which returns its RPRT number, and
  // answers it; the wakeup stays raised while more wait, so that the program looks at the
  // operator's keys between two sets (the operator comes first). A failure of the radio (a
  // Fault) answers its set and those behind it, then goes on to the program's error handling.
  // The program's thread.
  void carryOutNextSet(const std::function<int(const rig::RadioSet&)>& carryOut) EXCLUDES(mutex_);
  // How many sets wait for the program's thread; any thread.
  std::size_t waitingSets() EXCLUDES(mutex_);
  // Any thread.
  int port() const { return server_->port(); }
  // Where it listens ("127.0.0.1:4532") and how many clients are connected; any thread.
  std::string address() const { return addressText({host_, port()}); }
  std::size_t clients() const { return server_->clientCount(); }

 private:
  // A client's line: answered from the view, or queued as a set. The server's thread.
  LineServer::Reply onLine(LineServer::ClientId client, std::string_view line) EXCLUDES(mutex_);
  struct Waiting {
    LineServer::ClientId client;
    rig::Request request;
    rig::RadioSet set;
  };
  std::deque<Waiting> takeWaiting() EXCLUDES(mutex_);
  // A client gone: its connection's state and the sets it still waits for go. The server's
  // thread.
  void onGone(LineServer::ClientId client) EXCLUDES(mutex_);

  Mutex mutex_;
  rig::RadioView view_ GUARDED_BY(mutex_);
  bool ready_ GUARDED_BY(mutex_) = false;
  // A status has been published since the start: sets that come before it wait for it.
  bool everKnown_ GUARDED_BY(mutex_) = false;
  bool saidImplausible_ GUARDED_BY(mutex_) = false;  // a dump outside the radio's ranges, said
  LineServer::EventLog log_;
  const bool vfoMode_;
  std::deque<Waiting> waiting_ GUARDED_BY(mutex_);
  // What each connection asked of the protocol (VFO mode); the server's thread's own.
  std::map<LineServer::ClientId, rig::ConnectionState> connections_;
  Wakeup wake_;
  const std::string host_;
  std::unique_ptr<LineServer> server_;  // last: its thread uses everything above
};

}  // namespace paragon
