/*
 * Checks the codes given to errno values and the text a Fault builds from its code, subject and
 * hint.
 */
#include "platform/fault.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace paragon {
namespace {

TEST(Fault, ErrnoMapsToItsCode) {
  struct Case {
    int err, code;
  };
  // Several errno values may share a code (EACCES and EPERM both give 70), so a code does not tell
  // which one occurred.
  for (const Case& c :
       {Case{ENOSPC, 61}, Case{ENOENT, 53}, Case{EACCES, 70}, Case{EPERM, 70}, Case{EISDIR, 75},
        Case{ENODEV, 68}, Case{ENXIO, 68}, Case{EIO, 57}, Case{ETIMEDOUT, 24}})
    EXPECT_EQ(errnoToCode(c.err), c.code) << c.err;
}

TEST(Fault, MessageNamesTheSubjectAndTheHint) {
  const Fault f(61, "PARAGON.PMF", "free some space");
  EXPECT_EQ(f.code(), 61);
  EXPECT_STREQ(f.what(), "PARAGON.PMF: disk full (free some space)");
  EXPECT_EQ(errorMessage(24), "device timeout");
  EXPECT_EQ(errorMessage(57), "device I/O error");
}

}  // namespace
}  // namespace paragon
