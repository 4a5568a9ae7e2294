/*
 * Converts a memory record between its texts and its 24 stored bytes, and between a record and the
 * entry fields. `bytes` and `fromBytes` must agree on every offset and width, since no separator
 * marks where a field ends. Texts are carried over unchecked, so whatever a file holds reaches the
 * caller as it stands.
 */
#include "memfile/memory_record.h"

#include "foundations/field_text.h"

namespace paragon {
namespace {

void put(std::array<std::uint8_t, kRecordSize>& b, std::size_t at, const std::string& text,
         std::size_t width) {
  const std::string field = padRight(text, width);
  for (std::size_t i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(field[i]);
}

std::string take(const std::array<std::uint8_t, kRecordSize>& b, std::size_t at,
                 std::size_t width) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + width));
}

}  // namespace

std::array<std::uint8_t, kRecordSize> MemoryRecord::bytes() const {
  std::array<std::uint8_t, kRecordSize> b{};
  // Unsigned before the shift, so that a negative number gives its two plain bytes; 62 is stored
  // as 3E 00.
  const auto n = static_cast<std::uint16_t>(recordNumber);
  b[0] = static_cast<std::uint8_t>(n & 0xFF);
  b[1] = static_cast<std::uint8_t>(n >> 8);
  put(b, 2, channel, 2);
  put(b, 4, mhz, 2);
  put(b, 6, khz, 4);
  put(b, 10, mode, 4);
  put(b, 14, xtal, 3);
  put(b, 17, alphaTag, 7);
  return b;
}

MemoryRecord MemoryRecord::fromBytes(const std::array<std::uint8_t, kRecordSize>& b) {
  MemoryRecord r;
  r.recordNumber = static_cast<std::int16_t>(b[0] | (b[1] << 8));
  r.channel = take(b, 2, 2);
  r.mhz = take(b, 4, 2);
  r.khz = take(b, 6, 4);
  r.mode = take(b, 10, 4);
  r.xtal = take(b, 14, 3);
  r.alphaTag = take(b, 17, 7);
  return r;
}

// The entry fields carry no number, so the record's stays 0 until `appendRecord` gives it its
// place.
MemoryRecord recordOf(const EntryFields& e) {
  MemoryRecord r;
  r.channel = e.channel;
  r.mhz = e.mhz;
  r.khz = e.khz;
  r.mode = e.mode;
  r.xtal = e.xtal;
  r.alphaTag = e.alphaTag;
  return r;
}

EntryFields entryFieldsOf(const MemoryRecord& r) {
  // Filled by position: the order must be that of the members of `EntryFields`.
  return {r.channel, r.mhz, r.khz, r.mode, r.xtal, r.alphaTag};
}

}  // namespace paragon
