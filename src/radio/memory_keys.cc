#include "radio/memory_keys.h"

#include "foundations/field_text.h"
#include "memfile/radio_values.h"
#include "radio/radio_link.h"

namespace paragon {

std::string_view modeKeys(const std::string& mode) {
  const RadioMode* m = findMode(mode);
  return m ? m->keys : findMode("RTTY")->keys;
}

char filterKey(const std::string& xtal) {
  const RadioFilter* f = findFilter(xtal);
  return f ? f->key : findFilter(".25")->key;
}

std::string storeKeys(const MemoryRecord& r) {
  std::string keys;
  const double mhz = readNumber(r.mhz);
  if (mhz >= 10) keys.push_back(r.mhz[0]);
  if (mhz != 0) keys.push_back(r.mhz[1]);
  keys += 'W';
  keys += r.khz;
  keys += modeKeys(r.mode);
  keys += filterKey(r.xtal);
  keys += '<';
  keys += r.channel;
  return keys;
}

std::string tagKeys(const MemoryRecord& r) {
  std::string keys = "@";
  for (char ch : r.alphaTag) keys += letterKey(ch);
  return keys;
}

std::string recordKeys(const MemoryRecord& r) { return storeKeys(r) + tagKeys(r); }

std::string storeKeys(const Memory& m) { return storeKeys(toRecord(m)); }
std::string tagKeys(const Memory& m) { return tagKeys(toRecord(m)); }

}  // namespace paragon
