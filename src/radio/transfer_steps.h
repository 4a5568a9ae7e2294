#pragma once
// The steps the transfers and the check of the radio share: a channel selected, a memory
// typed, each with the status that shows what the radio did.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "memfile/memory.h"
#include "radio/radio_session.h"
#include "radio/transfer_observer.h"

namespace paragon {

// Asks the radio for its status, decodes it and tells the observer.
void readStatus(RadioSession& s, TransferObserver& o);
// The channels the open memory file holds twice.
std::vector<ChannelTwice> channelsHeldTwice(MemoryStore& store);
// Selects a channel as a save reads it (":", N1, N2) and reads the status that shows it.
void selectChannel(RadioSession& s, int channel, TransferObserver& o);

// What the dumps showed of a channel asked for.
enum class ChannelState {
  InUse,     // the dump showed it, with its memory
  Free,      // the dump showed no channel where only its own selection could
  Unproven,  // no channel shown, but the radio showed none before either: free or keys lost
  NotShown,  // no dump showed it in three selections: keys lost on the line
};

// Selects channels so that each dump speaks of the channel asked for. The radio shows channel
// N only after N's own selection, so a dump that shows N proves its memory when the radio
// showed something else before (where it showed N already, a lost ":" would have left the VFO's
// setting under N's number). "No channel" (63) is what a free N shows, but also what stays when
// the radio showed no channel and a key of the selection was lost (a lost ":" turns the digits
// into a frequency entry, a lost digit leaves the selection waiting): it proves N free only
// when the radio showed another channel just before. So where the radio shows no channel, or
// N itself, a channel the dumps have shown in use (or the scratch pad) is selected first. A
// dump that proves nothing is tried again after CLEAR, twice at most.
class ChannelSelector {
 public:
  // Reads the status, which tells what the radio shows before the first selection (unless
  // `read` is false: the caller reads it before the first).
  ChannelSelector(RadioSession& s, TransferObserver& o, bool read = true);
  // Selects `channel` and reads what the dumps show of it; the session's status is the last
  // dump. Unproven only when no channel in use is known to select between. `inUse`: a channel
  // the dumps showed holding a memory, for which no channel shown is only a key lost.
  ChannelState show(int channel, bool inUse = false);
  // Reads back a channel whose store the dumps just showed taken: the VFO holds what it holds,
  // so a dump that shows it is its memory even where the radio showed it already (a lost ":"
  // would leave the VFO's setting under its number, which is the same).
  ChannelState showStored(int channel);
  // Settles channels that showed Unproven: where no channel in use is known, the channels not
  // in `asked` are looked through for one; then each is shown again and `each` told what it
  // showed. Where the radio shows no channel anywhere, each is taken as free.
  void settle(const std::vector<int>& unproven, const std::vector<int>& asked,
              const std::function<void(int channel, ChannelState state)>& each);
  // Shows each of `channels` in turn and tells `each` what it showed, those Unproven settled
  // at the end (with `asked`). `before(index, channel)` comes before each; false stops there,
  // with nothing settled, and so does showAll.
  bool showAll(const std::vector<int>& channels, const std::vector<int>& asked,
               const std::function<bool(int index, int channel)>& before,
               const std::function<void(int channel, ChannelState state)>& each);
  // A channel the dumps showed in use by other keys (a store taken): one to select between.
  void inUse(int channel);
  // A channel erased: no longer one to select between.
  void erased(int channel);
  // Whether a channel in use is known to select between.
  bool anchored() const { return between_ >= 0; }
  // Brings the radio to show a channel other than `channel` where it can (one known in use, the
  // scratch pad, or any other when it shows `channel` itself); returns what it shows then.
  int leave(int channel);

 private:
  // Selects the scratch pad once, which is one to select between when it holds a setting;
  // false when it was selected before.
  bool tryPad();
  RadioSession& s_;
  TransferObserver& o_;
  int between_ = -1;       // a channel the dumps showed in use (62: the scratch pad); -1: none
  bool padTried_ = false;  // the scratch pad was selected once
};

// What became of a store: the dump showed its channel after the first typing, or only after
// the second, or after neither (a channel the radio holds locked, or keys lost both times: the
// dumps cannot tell which).
// TagNotTaken: the store was taken, but the dump showed another tag after the tag keys were
// typed twice.
enum class Store { Taken, TakenSecondTime, NotTaken, TagNotTaken };

// What lost keys changed on the panel and the programs put back: the settings put back as
// the closing words name them ("split off", "VFO A in use"), and the channels the tag's keys
// reached when their "@" was lost (a "U" and two digits store into one, a "V" recalls it).
struct PanelRepairs {
  std::vector<std::string> putBack{};
  std::vector<int> reached{};
  std::vector<std::string> left{};  // still changed at the end: put back twice, and lost again
  DecodedStatus panel{};            // the panel as the transfer found it
};
// Sets the panel the transfer found (the session's status) as the one lost keys are put back
// to.
void notePanel(const RadioSession& s, PanelRepairs& repairs);
// After the last record: what lost keys left changed on the panel is put back once more, and
// what still differs is named in `repairs.left`.
void leavePanelAsFound(RadioSession& s, TransferObserver& o, PanelRepairs& repairs);

// Types a memory as a load does: the store keys, the status, then the tag keys once the dump
// shows the memory's channel, CLEAR (a tag key lost would leave the entry open for the next
// keys) and the status that shows the tag. A store the dump does not show taken is typed once
// more after CLEAR; one not taken then either is ended with CLEAR. A tag not shown is typed
// once more, after what its keys changed on the panel is put back.
Store typeMemory(RadioSession& s, ChannelSelector& selector, const Memory& m, TransferObserver& o,
                 PanelRepairs& repairs);

// The channels as a transfer found them before it changed them: the memory of each in use, or
// nothing for a free one; a channel not noted was not read.
class ChannelsBefore {
 public:
  void note(int channel, std::optional<Memory> m);
  bool known(int channel) const;
  const std::optional<Memory>& held(int channel) const;

 private:
  std::array<bool, kLastChannel + 1> known_{};
  std::array<std::optional<Memory>, kLastChannel + 1> held_{};
};

// A channel left holding what neither the file nor its old memory holds, as the last dump showed.
struct ChannelHolds {
  int channel = 0;
  std::string holds;  // "03.274.00 USB 2.4 'CQ DX  '"
};

// A channel that did not take the store twice, as the dumps left it.
struct NotTaken {
  // What the last dump showed of it when that is neither its old memory nor nothing known of
  // it ("03.274.00 USB 2.4 'CQ DX  '", "no memory"); empty: it holds what it held before.
  std::string holds;
  bool putBack = false;  // it showed something else, and its old memory was stored back
};
// Reads a channel that did not take the store twice: where it does not hold what `before`
// says it held, its old memory is stored back once (or, where it held nothing, it is erased),
// and what it then shows is said.
NotTaken settleNotTaken(RadioSession& s, ChannelSelector& selector, TransferObserver& o,
                        int channel, const ChannelsBefore& before, PanelRepairs& repairs);
// What a dump shows of a channel's memory: "03.274.00 USB 2.4 'CQ DX  '".
std::string memoryShownText(const DecodedStatus& status);

}  // namespace paragon
