#pragma once
// DOS colour numbers and their terminal (ANSI) equivalents.

namespace paragon {

// DOS counts blue as bit 0 and red as bit 2; ANSI the other way round. Bit 3 (bright) stays.
// So DOS 1 (blue) is ANSI 4, DOS 4 (red) ANSI 1, DOS 6 (brown) ANSI 3, DOS 14 (yellow) ANSI 11.
constexpr int dosToAnsiColour(int dos) {
  return (dos & 8) | ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2);
}

}  // namespace paragon
