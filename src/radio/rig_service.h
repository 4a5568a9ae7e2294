#pragma once
// The program's thread contract with the servers that share the radio (rigctld, flrig's
// XML-RPC): the reads are answered at once on a server's thread from the last status the
// program decoded; a set waits for the program's thread, which carries it out only between the
// operator's commands, and is refused as busy at any other time, so that no key of a client
// falls into a dialog.
//
// Threads: the program's thread (the one that talks to the radio) makes and destroys it and
// calls publish, setReady and carryOutNextSet; a server's thread calls view, submitSet and
// dropSetsOf. What they share is guarded by mutex_.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/line_server.h"
#include "platform/thread_annotations.h"
#include "platform/wakeup.h"
#include "radio/radio_commands.h"
#include "radio/radio_session.h"

namespace paragon {

// Who asked for a set: a server and one of its connections.
struct SetOwner {
  enum class Server { Rigctld, XmlRpc, Web, Callback };
  Server server = Server::Rigctld;
  std::uint64_t connection = 0;
  bool operator==(const SetOwner&) const = default;
};

class RigService {
 public:
  // The answer to a set, with its RPRT number; called once, on the program's thread (or on the
  // server's own when it is refused before it waits).
  using SetAnswer = std::function<void(int code)>;

  explicit RigService(LineServer::EventLog log = nullptr);

  // Told of every status published (what the reads answer from then on), on the program's
  // thread: the browser station pushes it to its pages. Set before serving.
  using Watcher = std::function<void(const RadioView&)>;
  void watch(Watcher watcher) { watcher_ = std::move(watcher); }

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
  void carryOutNextSet(const std::function<int(const RadioSet&)>& carryOut) EXCLUDES(mutex_);
  // How many sets wait for the program's thread; any thread.
  std::size_t waitingSets() EXCLUDES(mutex_);

  // Work on the radio that a server asks for (the browser station's memory transfers): run on
  // the program's thread between the operator's commands, one at a time, the sets refused as
  // busy while it runs. A job tells its own of its progress and end; a Fault of the radio goes
  // on to the program's error handling once the job has told it.
  using Job = std::function<void(RadioSession&)>;
  // Whether jobs are run here: only a program that runs them says so. The program's thread,
  // before serving.
  void runJobs(bool on) EXCLUDES(mutex_);
  // Queues a job; nothing, or why it is not taken (no jobs here, one waits or runs already, the
  // radio not answering). A server's thread.
  std::optional<std::string> submitJob(Job job) EXCLUDES(mutex_);
  // Whether a job waits or runs (the radio is busy with a transfer); any thread.
  bool jobHeld() EXCLUDES(mutex_);
  // Runs the job that waits, if one does; true when one ran. The program's thread.
  bool runWaitingJob(RadioSession& s) EXCLUDES(mutex_);

  // What the reads answer from; a server's thread.
  RadioView view() EXCLUDES(mutex_);
  // A set a client asked for: refused at once with its RPRT number (a radio that is not
  // answering, one in the operator's hands), or queued, and then answered through `answer`.
  // Before the first status a set waits for it. A server's thread.
  std::optional<int> submitSet(SetOwner owner, const RadioSet& set, SetAnswer answer)
      EXCLUDES(mutex_);
  // A set of a client whose sets are bounded (a page's): the waiting sets of the same owner that
  // it makes void (replacesSet: a newer frequency for an older one not yet begun) are dropped
  // and answered kSetReplaced; then it is refused kSetTooMany when `most` of them still wait, or
  // taken as submitSet takes it. A server's thread.
  std::optional<int> submitSet(SetOwner owner, const RadioSet& set, SetAnswer answer,
                               std::size_t most) EXCLUDES(mutex_);
  // A client gone: the sets it still waits for are dropped, unanswered. One being typed
  // finishes (no half entry is left in the radio); its answer goes nowhere. A server's thread.
  void dropSetsOf(SetOwner owner) EXCLUDES(mutex_);
  // A server closed: every set of its clients is dropped. The program's thread.
  void dropSetsOf(SetOwner::Server server) EXCLUDES(mutex_);

 private:
  struct Waiting {
    SetOwner owner;
    RadioSet set;
    SetAnswer answer;
  };
  std::deque<Waiting> takeWaiting() EXCLUDES(mutex_);

  Mutex mutex_;
  RadioView view_ GUARDED_BY(mutex_);
  bool ready_ GUARDED_BY(mutex_) = false;
  // A status has been published since the start: sets that come before it wait for it.
  bool everKnown_ GUARDED_BY(mutex_) = false;
  bool saidImplausible_ GUARDED_BY(mutex_) = false;  // a dump outside the radio's ranges, said
  LineServer::EventLog log_;
  std::deque<Waiting> waiting_ GUARDED_BY(mutex_);
  bool jobsRun_ GUARDED_BY(mutex_) = false;
  std::optional<Job> job_ GUARDED_BY(mutex_);  // waiting or running
  Wakeup wake_;
  Watcher watcher_;
};

}  // namespace paragon
