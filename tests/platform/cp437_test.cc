/*
 * Checks the mapping between code page 437 bytes and Unicode, byte by byte and for whole UTF-8
 * strings.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
  // Starts at 1, since byte 0 is drawn as a blank and so would come back as 32, not 0.
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const auto back = unicodeToCp437(cp437ToUnicode(byte));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b == 0 ? 32 : b) << b;
  }
}

TEST(Cp437, GlyphsTheProgramsDraw) {
  struct Case {
    std::uint8_t byte;
    const char* utf8;
  };
  for (const Case& c : {Case{179, "│"}, Case{196, "─"}, Case{201, "╔"}, Case{188, "╝"},
                        Case{199, "╟"}, Case{207, "╧"}, Case{24, "↑"}, Case{25, "↓"}, Case{26, "→"},
                        Case{27, "←"}, Case{251, "√"}, Case{0, " "}, Case{65, "A"}})
    EXPECT_EQ(cp437ToUtf8(c.byte), c.utf8) << int(c.byte);
}

TEST(Cp437, Utf8TextConvertsBothWays) {
  const std::string bytes = utf8ToCp437("╔═╗ A√");
  EXPECT_EQ(bytes, std::string("\xC9\xCD\xBB A\xFB"));
  EXPECT_EQ(cp437ToUtf8(std::string_view(bytes)), "╔═╗ A√");
  // A character with no place in the code page throws instead of being replaced by another.
  EXPECT_THROW(utf8ToCp437("€"), std::invalid_argument);
}

}  // namespace
}  // namespace paragon
