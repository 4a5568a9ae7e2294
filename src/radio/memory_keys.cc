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

namespace {

// The MHz digits without their leading zeros ("14", "7", none below 1 MHz), "W" and the four
// kHz digits, the mode's and the filter's keys (CW then its second function, and the .25
// filter, for what is none of the radio's), "<" and the channel.
std::string storeKeys(std::string_view mhz, std::string_view khz, const RadioMode* mode,
                      const RadioFilter* filter, std::string_view channel) {
  std::string keys;
  const double mhzValue = readNumber(mhz);
  if (mhzValue >= 10) keys.push_back(mhz[0]);
  if (mhzValue != 0) keys.push_back(mhz[1]);
  keys += 'W';
  keys += khz;
  keys += mode ? mode->keys : findMode("RTTY")->keys;
  keys += filter ? filter->key : findFilter(".25")->key;
  keys += '<';
  keys += channel;
  return keys;
}

std::string tagKeys(std::string_view tag) {
  std::string keys = "@";
  for (char ch : tag) keys += letterKey(ch);
  return keys;
}

}  // namespace

std::string storeKeys(const MemoryRecord& r) {
  return storeKeys(r.mhz, r.khz, findMode(r.mode), findFilter(r.xtal), r.channel);
}

std::string tagKeys(const MemoryRecord& r) { return tagKeys(r.alphaTag); }

std::string recordKeys(const MemoryRecord& r) { return storeKeys(r) + tagKeys(r); }

std::string storeKeys(const Memory& m) {
  return storeKeys(recordMhz(m.frequency), recordKhz(m.frequency), m.mode, m.filter,
                   twoDigits(m.channel));
}
std::string tagKeys(const Memory& m) { return tagKeys(m.tag); }

}  // namespace paragon
