#pragma once
// The steps the transfers and the check of the radio share: a channel selected, a memory
// typed, each with the status that shows what the radio did.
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
// What became of a store: the dump showed its channel after the first typing, or only after
// the second, or after neither (a channel the radio holds locked, or keys lost both times: the
// dumps cannot tell which).
// TagNotTaken: the store was taken, but the dump showed another tag after the tag keys were
// typed twice.
enum class Store { Taken, TakenSecondTime, NotTaken, TagNotTaken };
// Types a memory as a load does: the store keys, the status, then the tag keys once the dump
// shows the memory's channel, CLEAR (a tag key lost would leave the entry open for the next
// keys) and the status that shows the tag. A store the dump does not show taken is typed once
// more after CLEAR; one not taken then either is ended with CLEAR. A tag not shown is typed
// once more.
Store typeMemory(RadioSession& s, const Memory& m, TransferObserver& o);

}  // namespace paragon
