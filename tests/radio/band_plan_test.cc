// The band plans at their edges, in each region: the segment the radio is in, the warning the
// panels give (advice, never a lock), and the mode a spot is worked in.
#include "radio/band_plan.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

TEST(BandPlan, TheSegmentsAndTheirEdgesInEachRegion) {
  const struct {
    int region;
    long long hz;
    const char* segment;  // nullptr: outside the region's amateur bands
  } cases[] = {
      {1, 1'809'990, nullptr},    {1, 1'810'000, "cw"},       {2, 1'800'000, "digital"},
      {3, 1'800'000, "cw"},       {1, 3'569'990, "cw"},       {1, 3'570'000, "digital"},
      {1, 3'800'000, "voice"},    {1, 3'800'010, nullptr},    {2, 3'999'990, "voice"},
      {3, 3'534'990, "cw"},       {3, 3'535'000, "digital"},  {1, 5'351'500, "cw"},
      {1, 5'366'400, "digital"},  {1, 7'039'990, "cw"},       {1, 7'040'000, "digital"},
      {1, 7'060'000, "voice"},    {1, 7'200'000, "voice"},    {1, 7'200'010, nullptr},
      {2, 7'250'000, "voice"},    {3, 7'250'000, nullptr},    {1, 10'130'000, "digital"},
      {1, 14'069'990, "cw"},      {1, 14'074'000, "digital"}, {1, 14'100'000, "beacon"},
      {1, 14'101'000, "digital"}, {1, 14'112'000, "voice"},   {1, 14'350'000, "voice"},
      {1, 18'110'000, "beacon"},  {1, 21'150'000, "beacon"},  {1, 24'930'000, "beacon"},
      {1, 28'200'000, "beacon"},  {1, 29'700'000, "voice"},   {1, 29'700'010, nullptr},
  };
  for (const auto& c : cases) {
    const BandSegment* s = segmentAt(c.region, c.hz);
    if (!c.segment) {
      EXPECT_EQ(s, nullptr) << c.region << " " << c.hz;
      continue;
    }
    ASSERT_NE(s, nullptr) << c.region << " " << c.hz;
    EXPECT_EQ(segmentKey(s->kind), c.segment) << c.region << " " << c.hz;
  }
}

TEST(BandPlan, TheWarnings) {
  const struct {
    int region;
    long long hz;
    const char* mode;
    const char* warning;
  } cases[] = {
      {1, 7'250'000, "LSB", "7.250 MHz LSB: outside Region 1's 40 m band (7.000 to 7.200)"},
      {1, 14'030'000, "USB", "14.030 USB: in the CW segment"},
      {1, 14'030'000, "CW", ""},
      {1, 14'074'000, "USB", ""},  // FT8: the digital modes ride on USB
      {1, 14'074'000, "LSB", "14.074 LSB: in the narrow digital segment"},
      {1, 14'080'000, "RTTY", ""},
      {1, 14'020'000, "RTTY", "14.020 RTTY: in the CW segment"},
      {1, 14'100'000, "USB", "14.100 USB: in the beacon segment"},
      {1, 14'100'000, "CW", ""},
      {1, 14'250'000, "USB", ""},
      {1, 14'030'050, "USB", "14.03005 USB: in the CW segment"},
      {2, 7'250'000, "LSB", ""},
      {3, 7'250'000, "LSB", "7.250 MHz LSB: outside Region 3's 40 m band (7.000 to 7.200)"},
      {2, 3'900'000, "LSB", ""},
      {1, 3'900'000, "LSB", "3.900 MHz LSB: outside Region 1's 80 m band (3.500 to 3.800)"},
      {1, 9'500'000, "AM", "9.500 MHz AM: outside the amateur bands (the 31 m broadcast band)"},
      {1, 12'500'000, "AM", "12.500 MHz AM: outside the amateur bands"},
      {1, 14'030'000, "", ""},  // tuning: no mode to judge
  };
  for (const auto& c : cases)
    EXPECT_EQ(bandWarning(c.region, c.hz, c.mode), c.warning)
        << c.region << " " << c.hz << " " << c.mode;
}

TEST(BandPlan, TheModeASpotIsWorkedIn) {
  const struct {
    long long hz;
    const char* comment;
    const char* mode;
  } cases[] = {
      {14'074'000, "FT8 -12 dB", "USB"},
      {7'074'000, "ft8 tnx", "USB"},
      {14'029'000, "CW 8 dB 27 WPM CQ", "CW"},
      {14'029'000, "", "CW"},
      {14'080'000, "RTTY 45 bd", "RTTY"},
      {14'080'000, "", "USB"},
      {7'150'000, "", "LSB"},
      {14'250'000, "", "USB"},
      {5'360'000, "", "USB"},
      {3'700'000, "SSB up 5", "LSB"},
      {14'030'000, "SSB", "USB"},
      {14'100'000, "", "CW"},
      {7'150'000, "AM window", "AM"},
      {14'200'000, "cwt", "USB"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(spotMode(1, c.hz, c.comment), c.mode) << c.hz << " " << c.comment;
}

TEST(BandPlan, TheRegionSetting) {
  std::string why;
  EXPECT_EQ(regionFromText(nullptr, why), 1);
  EXPECT_EQ(regionFromText("", why), 1);
  EXPECT_EQ(regionFromText("2", why), 2);
  EXPECT_EQ(regionFromText("4", why), std::nullopt);
  EXPECT_EQ(why,
            "'4' is no IARU region: 1 (Europe, Africa, the Middle East), 2 (the Americas) or "
            "3 (Asia and the Pacific)");
}

}  // namespace
}  // namespace paragon
