#include "foundations/field_text.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

TEST(FieldText, ReadNumber) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c :
       {Case{".477", 0.477}, Case{"8.1 ", 8.1}, Case{"  13.5", 13.5}, Case{"", 0}, Case{"abc", 0},
        Case{"1.2.3", 1.2}, Case{"12ab", 12}, Case{"-3", -3}, Case{"1e2", 100}, Case{"1e", 1}})
    EXPECT_DOUBLE_EQ(readNumber(c.text), c.value) << c.text;
}

TEST(FieldText, KeepOnlyAndPads) {
  std::string t = "ab-12";
  EXPECT_EQ(keepOnly(t, "ab12"), "ab12");
  EXPECT_EQ(t, "ab12");
  std::string empty;
  EXPECT_EQ(keepOnly(empty, "x"), "");
  std::string ch = "7";
  EXPECT_EQ(padZerosLeft(2, ch), "07");
  std::string wide = "61";
  EXPECT_EQ(padZerosLeft(2, wide), "61");
  std::string f = "14.";
  EXPECT_EQ(padZerosRight(6, f), "14.000");
}

TEST(FieldText, NormaliseFrequency) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"7", "07.000"}, Case{"14", "14.000"}, Case{".5", "00.500"},
                        Case{"7.125", "07.125"}, Case{"14.25", "14.250"}, Case{"7.15", "07.150"},
                        Case{".12345", "00.123"}, Case{"1.23456", "01.234"}, Case{"14.2", "14.200"},
                        // Zeros typed before the MHz digits do not shift the digits.
                        Case{"014.2", "14.200"}, Case{"001.5", "01.500"}, Case{"000014", "14.000"},
                        Case{"00.5", "00.500"}, Case{"000.25", "00.250"}})
    EXPECT_EQ(normaliseFrequency(c.in), c.out) << c.in;
  // Texts that cannot become a frequency still give an answer.
  EXPECT_EQ(normaliseFrequency("123456").find('.'), 6u);
  EXPECT_EQ(normaliseFrequency(""), "0.0000");
}

}  // namespace
}  // namespace paragon
