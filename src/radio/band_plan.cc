#include "radio/band_plan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace paragon {
namespace {

constexpr long long kHz = 1000;
using K = SegmentKind;
constexpr BandSegment seg(SegmentKind kind, double lowKhz, double highKhz) {
  return {kind, static_cast<long long>(lowKhz * kHz), static_cast<long long>(highKhz * kHz)};
}

// The HF band plans of the IARU, by the mode classes the panel speaks of: CW only, the narrow
// digital modes (with CW), the voice modes (all modes), and the beacons' own segments.
// Region 1 (Europe, Africa, the Middle East, northern Asia).
constexpr std::array k160R1 = {seg(K::Cw, 1810, 1838), seg(K::Digital, 1838, 1843),
                               seg(K::Voice, 1843, 2000)};
constexpr std::array k80R1 = {seg(K::Cw, 3500, 3570), seg(K::Digital, 3570, 3600),
                              seg(K::Voice, 3600, 3800)};
constexpr std::array k60 = {seg(K::Cw, 5351.5, 5354), seg(K::Voice, 5354, 5366),
                            seg(K::Digital, 5366, 5366.5)};
constexpr std::array k40R1 = {seg(K::Cw, 7000, 7040), seg(K::Digital, 7040, 7060),
                              seg(K::Voice, 7060, 7200)};
constexpr std::array k30 = {seg(K::Cw, 10100, 10130), seg(K::Digital, 10130, 10150)};
constexpr std::array k20 = {seg(K::Cw, 14000, 14070), seg(K::Digital, 14070, 14099),
                            seg(K::Beacon, 14099, 14101), seg(K::Digital, 14101, 14112),
                            seg(K::Voice, 14112, 14350)};
constexpr std::array k17 = {seg(K::Cw, 18068, 18095), seg(K::Digital, 18095, 18109),
                            seg(K::Beacon, 18109, 18111), seg(K::Voice, 18111, 18168)};
constexpr std::array k15 = {seg(K::Cw, 21000, 21070), seg(K::Digital, 21070, 21149),
                            seg(K::Beacon, 21149, 21151), seg(K::Voice, 21151, 21450)};
constexpr std::array k12 = {seg(K::Cw, 24890, 24915), seg(K::Digital, 24915, 24929),
                            seg(K::Beacon, 24929, 24931), seg(K::Voice, 24931, 24990)};
constexpr std::array k10 = {seg(K::Cw, 28000, 28070), seg(K::Digital, 28070, 28190),
                            seg(K::Beacon, 28190, 28225), seg(K::Voice, 28225, 29700)};
// Region 2 (the Americas).
constexpr std::array k160R2 = {seg(K::Digital, 1800, 1810), seg(K::Cw, 1810, 1840),
                               seg(K::Digital, 1840, 1850), seg(K::Voice, 1850, 2000)};
constexpr std::array k80R2 = {seg(K::Cw, 3500, 3570), seg(K::Digital, 3570, 3600),
                              seg(K::Voice, 3600, 4000)};
constexpr std::array k40R2 = {seg(K::Cw, 7000, 7040), seg(K::Digital, 7040, 7060),
                              seg(K::Voice, 7060, 7300)};
// Region 3 (southern Asia and the Pacific).
constexpr std::array k160R3 = {seg(K::Cw, 1800, 1830), seg(K::Digital, 1830, 1840),
                               seg(K::Voice, 1840, 2000)};
constexpr std::array k80R3 = {seg(K::Cw, 3500, 3535), seg(K::Digital, 3535, 3600),
                              seg(K::Voice, 3600, 3900)};

constexpr AmateurBand band(std::string_view name, std::span<const BandSegment> segments) {
  return {name, segments.front().lowHz, segments.back().highHz, segments};
}

const std::array<AmateurBand, 10> kRegion1 = {
    band("160 m", k160R1), band("80 m", k80R1), band("60 m", k60), band("40 m", k40R1),
    band("30 m", k30),     band("20 m", k20),   band("17 m", k17), band("15 m", k15),
    band("12 m", k12),     band("10 m", k10)};
const std::array<AmateurBand, 10> kRegion2 = {
    band("160 m", k160R2), band("80 m", k80R2), band("60 m", k60), band("40 m", k40R2),
    band("30 m", k30),     band("20 m", k20),   band("17 m", k17), band("15 m", k15),
    band("12 m", k12),     band("10 m", k10)};
const std::array<AmateurBand, 10> kRegion3 = {
    band("160 m", k160R3), band("80 m", k80R3), band("60 m", k60), band("40 m", k40R1),
    band("30 m", k30),     band("20 m", k20),   band("17 m", k17), band("15 m", k15),
    band("12 m", k12),     band("10 m", k10)};

constexpr BroadcastBand broadcast(std::string_view name, double lowKhz, double highKhz) {
  return {name, static_cast<long long>(lowKhz * kHz), static_cast<long long>(highKhz * kHz)};
}
const std::array kBroadcast = {
    broadcast("long wave", 153, 279), broadcast("medium wave", 531, 1701),
    broadcast("120 m", 2300, 2495),   broadcast("90 m", 3200, 3400),
    broadcast("75 m", 3900, 4000),    broadcast("60 m", 4750, 5060),
    broadcast("49 m", 5900, 6200),    broadcast("41 m", 7200, 7450),
    broadcast("31 m", 9400, 9900),    broadcast("25 m", 11600, 12100),
    broadcast("22 m", 13570, 13870),  broadcast("19 m", 15100, 15800),
    broadcast("16 m", 17480, 17900),  broadcast("15 m", 18900, 19020),
    broadcast("13 m", 21450, 21850),  broadcast("11 m", 25670, 26100)};

// A band edge this near is the band the operator is beside, and is named.
constexpr long long kBesideHz = 200 * kHz;

// MHz as the warnings write them: to the kHz, and finer only where the frequency is.
std::string mhzText(long long hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
  std::string s = text;
  const std::size_t point = s.find('.');
  while (s.size() > point + 4 && s.back() == '0') s.pop_back();
  return s;
}

bool voice(std::string_view mode) {
  return mode == "USB" || mode == "LSB" || mode == "AM" || mode == "FM";
}

std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Whether `word` stands in `text` as a word of its own.
bool hasWord(const std::string& text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    const std::size_t end = at + word.size();
    const bool after = end >= text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
    if (before && after) return true;
  }
  return false;
}

bool digitalWords(const std::string& words) {
  for (const char* digital : {"FT8", "FT4", "JS8", "PSK31", "PSK", "WSPR", "JT65", "JT9", "Q65",
                              "MSK144", "OLIVIA", "SSTV", "FST4"})
    if (hasWord(words, digital)) return true;
  return false;
}

}  // namespace

std::span<const AmateurBand> amateurBands(int region) {
  if (region == 2) return kRegion2;
  if (region == 3) return kRegion3;
  return kRegion1;
}

std::span<const BroadcastBand> broadcastBands() { return kBroadcast; }

const AmateurBand* amateurBandAt(int region, long long hz) {
  for (const AmateurBand& b : amateurBands(region))
    if (hz >= b.lowHz && hz <= b.highHz) return &b;
  return nullptr;
}

const BandSegment* segmentAt(int region, long long hz) {
  const AmateurBand* b = amateurBandAt(region, hz);
  if (!b) return nullptr;
  for (const BandSegment& s : b->segments)
    if (hz < s.highHz) return &s;
  return &b->segments.back();  // the band's top edge itself
}

const BroadcastBand* broadcastBandAt(long long hz) {
  for (const BroadcastBand& b : kBroadcast)
    if (hz >= b.lowHz && hz <= b.highHz) return &b;
  return nullptr;
}

std::string_view segmentName(SegmentKind kind) {
  switch (kind) {
    case SegmentKind::Cw: return "CW";
    case SegmentKind::Digital: return "narrow digital";
    case SegmentKind::Voice: return "voice";
    case SegmentKind::Beacon: return "beacon";
  }
  return "";
}

std::string_view segmentKey(SegmentKind kind) {
  switch (kind) {
    case SegmentKind::Cw: return "cw";
    case SegmentKind::Digital: return "digital";
    case SegmentKind::Voice: return "voice";
    case SegmentKind::Beacon: return "beacon";
  }
  return "";
}

std::string bandWarning(int region, long long hz, std::string_view mode) {
  const std::string withMode = mode.empty() ? "" : " " + std::string(mode);
  const BandSegment* s = segmentAt(region, hz);
  if (!s) {
    // Outside: the band beside it named with its edges, or the broadcast band it is in.
    const AmateurBand* beside = nullptr;
    long long nearest = kBesideHz + 1;
    for (const AmateurBand& b : amateurBands(region)) {
      const long long away = hz < b.lowHz ? b.lowHz - hz : hz - b.highHz;
      if (away < nearest) {
        nearest = away;
        beside = &b;
      }
    }
    const std::string where = mhzText(hz) + " MHz" + withMode + ": outside ";
    if (beside)
      return where + "Region " + std::to_string(region) + "'s " + std::string(beside->name) +
             " band (" + mhzText(beside->lowHz) + " to " + mhzText(beside->highHz) + ")";
    const BroadcastBand* b = broadcastBandAt(hz);
    return where + "the amateur bands" +
           (b ? " (the " + std::string(b->name) + " broadcast band)" : "");
  }
  // In a band: a voice mode in the CW or digital segments (USB carries the digital modes, so it
  // belongs there too), anything but CW at the beacons, the digital modes among the CW.
  bool wrong = false;
  switch (s->kind) {
    case SegmentKind::Cw: wrong = mode != "CW" && !mode.empty(); break;
    case SegmentKind::Digital: wrong = voice(mode) && mode != "USB"; break;
    case SegmentKind::Beacon: wrong = mode != "CW" && !mode.empty(); break;
    case SegmentKind::Voice: break;
  }
  if (!wrong) return "";
  return mhzText(hz) + withMode + ": in the " + std::string(segmentName(s->kind)) + " segment";
}

std::string_view spotMode(int region, long long hz, std::string_view comment) {
  const std::string words = upper(comment);
  if (digitalWords(words)) return "USB";
  if (hasWord(words, "RTTY")) return "RTTY";
  if (hasWord(words, "CW")) return "CW";
  if (hasWord(words, "AM")) return "AM";
  if (hasWord(words, "FM")) return "FM";
  if (hasWord(words, "LSB")) return "LSB";
  if (hasWord(words, "USB")) return "USB";
  const AmateurBand* b = amateurBandAt(region, hz);
  const std::string_view sideband = hz < 10'000'000 && !(b && b->name == "60 m") ? "LSB" : "USB";
  if (hasWord(words, "SSB")) return sideband;
  if (const BandSegment* s = segmentAt(region, hz)) {
    if (s->kind == SegmentKind::Digital) return "USB";
    if (s->kind == SegmentKind::Cw || s->kind == SegmentKind::Beacon) return "CW";
  }
  return sideband;
}

std::string_view spotKind(int region, long long hz, std::string_view comment) {
  const std::string words = upper(comment);
  if (digitalWords(words) || hasWord(words, "RTTY")) return "digital";
  if (hasWord(words, "CW")) return "cw";
  for (const char* v : {"SSB", "USB", "LSB", "AM", "FM"})
    if (hasWord(words, v)) return "voice";
  if (const BandSegment* s = segmentAt(region, hz)) {
    if (s->kind == SegmentKind::Digital) return "digital";
    if (s->kind == SegmentKind::Cw || s->kind == SegmentKind::Beacon) return "cw";
  }
  return "voice";
}

std::optional<int> regionFromText(const char* text, std::string& why) {
  if (!text || !*text) return 1;
  const std::string t = text;
  if (t == "1" || t == "2" || t == "3") return t[0] - '0';
  why = "'" + t +
        "' is no IARU region: 1 (Europe, Africa, the Middle East), 2 (the Americas) or "
        "3 (Asia and the Pacific)";
  return std::nullopt;
}

}  // namespace paragon
