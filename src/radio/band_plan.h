#pragma once
// The amateur bands the radio covers (160 to 10 m) and their segments as the IARU band plans of
// Regions 1, 2 and 3 lay them out (CW, narrow digital modes, voice, beacons), and the broadcast
// bands the radio also receives. Advice, never a lock: the panels say the segment the radio is
// in, and warn when it is outside an amateur band or in a segment its mode does not belong to.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace paragon {

enum class SegmentKind { Cw, Digital, Voice, Beacon };

struct BandSegment {
  SegmentKind kind;
  long long lowHz, highHz;  // from the low edge to below the high one
};

struct AmateurBand {
  std::string_view name;  // "40 m"
  long long lowHz, highHz;
  std::span<const BandSegment> segments;  // in order, covering the band
};

struct BroadcastBand {
  std::string_view name;  // "41 m"
  long long lowHz, highHz;
};

inline constexpr int kRegions = 3;

// The region's amateur bands, lowest first; the region is 1, 2 or 3 (another is taken as 1).
std::span<const AmateurBand> amateurBands(int region);
std::span<const BroadcastBand> broadcastBands();

// The band and the segment that hold `hz` in the region; none outside its amateur bands.
const AmateurBand* amateurBandAt(int region, long long hz);
const BandSegment* segmentAt(int region, long long hz);
const BroadcastBand* broadcastBandAt(long long hz);

// The segment's words: "CW", "narrow digital", "voice", "beacon"; and its key for a page.
std::string_view segmentName(SegmentKind kind);
std::string_view segmentKey(SegmentKind kind);

// The warning for the radio at `hz` in `mode` (the radio values table's name: "USB", "CW",
// "RTTY"; empty while tuning), or empty when the plan has none:
//   "7.250 MHz LSB: outside Region 1's 40 m band (7.000 to 7.200)"
//   "14.030 USB: in the CW segment"
std::string bandWarning(int region, long long hz, std::string_view mode);

// The mode to work a station at `hz` in, from a spot's comment ("FT8", "CW", "RTTY" ...) or
// else the band plan: the narrow digital modes USB, the CW segment CW, else the band's voice
// sideband (LSB below 10 MHz but on 60 m, USB above).
std::string_view spotMode(int region, long long hz, std::string_view comment);

// What sort of station a spot is, for the pages' filter: "cw", "digital" or "voice", from its
// comment's mode or else the segment it is in.
std::string_view spotKind(int region, long long hz, std::string_view comment);

// PARAGON_REGION: 1, 2 or 3; 1 when it is not set. Nothing, with the reason in `why`, for
// another value.
std::optional<int> regionFromText(const char* text, std::string& why);

}  // namespace paragon
