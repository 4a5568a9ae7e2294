/*
 * Checks how two memories are compared and how the result is worded. The helper builds its
 * memories through a MemoryRecord and fromRecord, so they carry no more than a file's record can
 * hold. They go to differences for full texts or to differingFields for the fields alone, and
 * channelDifference and fieldNames turn such lists into one line.
 */
#include "memfile/memory_compare.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

// The frequency counts 10 Hz units: 704010 is 7.04010 MHz and shows as 07.0401, without its last
// digit. The channel is the same in every record built here, so it cannot cause a difference.
Memory memory(long frequency, const char* mode, const char* filter, const char* tag) {
  MemoryRecord r;
  r.channel = "05";
  r.mhz = recordMhz(frequency);
  r.khz = recordKhz(frequency);
  r.mode = mode;
  r.xtal = filter;
  r.alphaTag = tag;
  return fromRecord(r).memory;
}

TEST(MemoryCompare, EachFieldThatDiffersIsNamedWithBothValues) {
  const Memory file = memory(704000, "USB ", "2.4", "CQ DX  ");
  struct Case {
    const char* what;
    Memory radio;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"the same", file, {}},
      {"100 Hz apart",
       memory(704010, "USB ", "2.4", "CQ DX  "),
       {"frequency 07.0400 in the file, 07.0401 in the radio"}},
      {"mode and filter",
       memory(704000, "LSB ", "1.8", "CQ DX  "),
       {"mode USB in the file, LSB in the radio", "filter 2.4 in the file, 1.8 in the radio"}},
      {"a mode and filter none of the radio's",
       memory(704000, "TUNE", "2.5", "CQ DX  "),
       {"mode USB in the file, TUNE in the radio", "filter 2.4 in the file, 2.5 in the radio"}},
      {"a tag of blanks",
       memory(704000, "USB ", "2.4", "       "),
       {"tag 'CQ DX  ' in the file, '       ' in the radio"}},
      {"an empty channel", Memory{}, {"empty in the radio"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(differences(file, c.radio, "in the file", "in the radio"), c.expected) << c.what;
  // An empty side gives one text naming that side, and no field is listed; here it is the first
  // side, in the last case above the second.
  EXPECT_EQ(differences(Memory{}, file, "in A.PMF", "in B.PMF"),
            std::vector<std::string>{"empty in A.PMF"});
  EXPECT_TRUE(differences(Memory{}, Memory{}, "in A", "in B").empty());
}

TEST(MemoryCompare, ARecordIsComparedToTheHundredsOfHertz) {
  // The tens of hertz the radio shows are not in a record.
  EXPECT_TRUE(differingFields(memory(533050, "USB ", "2.4", "60M CH3"),
                              memory(533059, "USB ", "2.4", "60M CH3"))
                  .empty());
  EXPECT_EQ(recordFrequencyText(533050), "05.3305");
  EXPECT_EQ(channelDifference("06", {"tag 'A' in the file, 'B' in the radio", "mode x"}),
            "channel 06: tag 'A' in the file, 'B' in the radio; mode x");
  // The names keep the order of the list given, with "and" before the last.
  EXPECT_EQ(fieldNames({MemoryField::Tag, MemoryField::Mode, MemoryField::Filter}),
            "tag, mode and filter");
  EXPECT_EQ(fieldNames({MemoryField::InUse}), "empty");
}

}  // namespace
}  // namespace paragon
