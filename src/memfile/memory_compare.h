#pragma once
// What two memories of one channel differ in, field by field, in the words that the check of a
// radio against a file and `paragon-pmf diff` show: "frequency 07.0400 in the file, 07.0410 in
// the radio; tag 'CQ DX  ' in the file, '       ' in the radio".
#include <string>
#include <string_view>
#include <vector>

#include "memfile/memory_record.h"

namespace paragon {

// A memory as the comparison sees it: the frequency to the 100 Hz a record holds.
struct MemoryFields {
  bool inUse = false;
  std::string frequency;  // "07.0400": MHz, ".", kHz to the hundreds of hertz
  std::string mode;       // as a record holds it: "USB "
  std::string filter;     // "2.4"
  std::string tag;        // seven characters
};

MemoryFields fieldsOf(const MemoryRecord& r);

// Each field in which `a` and `b` differ, as "frequency 07.0400 in A, 07.0410 in B"; a memory
// that one side does not hold is that alone ("empty in B").
std::vector<std::string> differences(const MemoryFields& a, const MemoryFields& b,
                                     std::string_view inA, std::string_view inB);

// "channel 05: " and the differences joined by "; ".
std::string channelDifference(std::string_view channel, const std::vector<std::string>& fields);

// The names of the fields that differ, for a short summary: "tag", "frequency and mode".
std::string fieldNames(const std::vector<std::string>& fields);

}  // namespace paragon
