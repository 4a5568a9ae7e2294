#pragma once
// DOS colour numbers and their terminal (ANSI) equivalents.

namespace paragon {

// The sixteen DOS colours by name; a foreground above 15 blinks (16 added).
namespace colour {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kBrown = 6, kWhite = 7, kGrey = 8, kLightBlue = 9, kLightGreen = 10,
                     kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14,
                     kBrightWhite = 15;
inline constexpr int kBlink = 16;  // added to a foreground
}  // namespace colour

// DOS counts blue as bit 0 and red as bit 2; ANSI the other way round. Bit 3 (bright) stays.
// So DOS 1 (blue) is ANSI 4, DOS 4 (red) ANSI 1, DOS 6 (brown) ANSI 3, DOS 14 (yellow) ANSI 11.
constexpr int dosToAnsiColour(int dos) {
  return (dos & 8) | ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2);
}

}  // namespace paragon
