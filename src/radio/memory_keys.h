#pragma once
// The command characters that store a memory in the radio, as an operator would type them at
// its keypad: the frequency, the mode, the filter, "<" and the channel, then "@" and the tag.
#include <string>
#include <string_view>

#include "memfile/memory.h"
#include "memfile/memory_record.h"

namespace paragon {

// The characters that select the mode of a record's mode field ("RTTY" and anything unknown
// is CW then the second function of it), and its filter key.
std::string_view modeKeys(const std::string& mode);
char filterKey(const std::string& xtal);
// Every command character that stores one record, in the order they are sent: the store keys
// (frequency, mode, filter, "<" and the channel), then the tag keys ("@" and the seven tag
// characters), which a load sends only once the dump shows the channel.
std::string storeKeys(const MemoryRecord& r);
std::string tagKeys(const MemoryRecord& r);
std::string recordKeys(const MemoryRecord& r);
// The same for a memory, from its typed fields.
std::string storeKeys(const Memory& m);
std::string tagKeys(const Memory& m);

}  // namespace paragon
