#pragma once
// What two memories of one channel differ in, in the words that the check of a radio against a
// file and `paragon-pmf diff` show: "frequency 07.0400 in the file, 07.0410 in the radio; tag
// 'CQ DX  ' in the file, '       ' in the radio". The fields come from `differingFields`.
#include <string>
#include <string_view>
#include <vector>

#include "memfile/memory.h"

namespace paragon {

// Each of `fields` as "frequency 07.0400 in A, 07.0410 in B"; a memory that one side does not
// hold is that alone ("empty in B").
std::vector<std::string> differenceTexts(const Memory& a, const Memory& b,
                                         const std::vector<MemoryField>& fields,
                                         std::string_view inA, std::string_view inB);
// The same for every field in which they differ.
std::vector<std::string> differences(const Memory& a, const Memory& b, std::string_view inA,
                                     std::string_view inB);

// "channel 05: " and the differences joined by "; ".
std::string channelDifference(std::string_view channel, const std::vector<std::string>& texts);

// The names of the fields, for a short summary: "tag", "frequency and mode".
std::string fieldNames(const std::vector<MemoryField>& fields);

}  // namespace paragon
