#include "memfile/memory_compare.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

MemoryFields fields(const char* frequency, const char* mode, const char* filter, const char* tag) {
  return {true, frequency, mode, filter, tag};
}

TEST(MemoryCompare, EachFieldThatDiffersIsNamedWithBothValues) {
  const MemoryFields file = fields("07.0400", "USB ", "2.4", "CQ DX  ");
  struct Case {
    const char* what;
    MemoryFields radio;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"the same", file, {}},
      {"100 Hz apart",
       fields("07.0401", "USB ", "2.4", "CQ DX  "),
       {"frequency 07.0400 in the file, 07.0401 in the radio"}},
      {"mode and filter",
       fields("07.0400", "LSB ", "1.8", "CQ DX  "),
       {"mode USB in the file, LSB in the radio", "filter 2.4 in the file, 1.8 in the radio"}},
      {"a tag of blanks",
       fields("07.0400", "USB ", "2.4", "       "),
       {"tag 'CQ DX  ' in the file, '       ' in the radio"}},
      {"an empty channel", MemoryFields{}, {"empty in the radio"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(differences(file, c.radio, "in the file", "in the radio"), c.expected) << c.what;
  EXPECT_EQ(differences(MemoryFields{}, file, "in A.PMF", "in B.PMF"),
            std::vector<std::string>{"empty in A.PMF"});
  EXPECT_TRUE(differences(MemoryFields{}, MemoryFields{}, "in A", "in B").empty());
}

TEST(MemoryCompare, ARecordIsComparedToTheHundredsOfHertz) {
  MemoryRecord r;
  r.mhz = "05";
  r.khz = "3305";
  r.mode = "USB ";
  r.xtal = "2.4";
  r.alphaTag = "60M CH3";
  EXPECT_EQ(fieldsOf(r).frequency, "05.3305");
  EXPECT_EQ(channelDifference("06", {"tag 'A' in the file, 'B' in the radio", "mode x"}),
            "channel 06: tag 'A' in the file, 'B' in the radio; mode x");
  EXPECT_EQ(fieldNames({"tag 'A' in x", "mode USB in x", "filter 2.4 in x"}),
            "tag, mode and filter");
}

}  // namespace
}  // namespace paragon
