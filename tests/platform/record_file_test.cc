#include "platform/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "platform/fault.h"
#include "platform/whole_file.h"
#include "support/temp_dir.h"

namespace paragon {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(RecordFile, ReadsAndWritesWhereTheRecordsStand) {
  TempDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path) / "A.PMF";
  auto file = openRecordFile(path, "A.PMF");  // created empty
  EXPECT_EQ(file->size(), 0u);
  const std::array<std::uint8_t, 4> abcd = {'A', 'B', 'C', 'D'};
  file->writeAt(0, abcd);
  file->writeAt(2, std::span(abcd).first(1));
  file->sync();
  EXPECT_EQ(readFile(path), "ABAD");
  std::array<std::uint8_t, 8> out{};
  EXPECT_EQ(file->readAt(1, out), 3u);  // fewer at the end of the file
  EXPECT_EQ(std::string(out.begin(), out.begin() + 3), "BAD");
  file->truncate(1);
  EXPECT_EQ(file->size(), 1u);
}

TEST(RecordFile, OneProgramAtATimeHoldsTheLock) {
  TempDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path) / "A.PMF";
  auto first = openRecordFile(path, "A.PMF");
  auto second = openRecordFile(path, "A.PMF");
  EXPECT_TRUE(first->lock());
  EXPECT_FALSE(second->lock());
  first.reset();  // closing the file gives the lock up
  EXPECT_TRUE(second->lock());
}

TEST(RecordFile, AFolderIsRefusedWithItsName) {
  TempDir dir;
  try {
    openRecordFile(dir.path, "SUB");
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.subject(), "SUB");
    EXPECT_EQ(f.code(), errc::kPathAccessError);
  }
}

TEST(Files, ExistsSeesFilesAndFolders) {
  TempDir dir;
  const std::filesystem::path d(dir.path);
  std::filesystem::create_directory(d / "SUB");
  writeFile(d / "A.PMF", "");
  EXPECT_TRUE(fileExists(d / "A.PMF"));
  EXPECT_TRUE(fileExists(d / "SUB"));
  EXPECT_FALSE(fileExists(d / "B.PMF"));
  EXPECT_TRUE(isRegularFile(d / "A.PMF"));
  EXPECT_FALSE(isRegularFile(d / "SUB"));
}

TEST(WholeFile, ReadsNoMoreThanItsLimit) {
  TempDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path) / "F";
  writeFile(path, "0123456789");
  EXPECT_EQ(readWholeFile(path), "0123456789");
  EXPECT_EQ(readWholeFile(path, 4), "0123");
  EXPECT_EQ(readWholeFile("/dev/zero", 3), std::string(3, '\0'));
  EXPECT_THROW(readWholeFile(dir.path), Fault);
}

// A link planted beside the file, or at its name, redirects nothing: the temporary file is
// created under a name of its own, and the rename replaces the link itself.
TEST(WholeFile, APlantedLinkRedirectsNothing) {
  TempDir dir;
  const std::filesystem::path d(dir.path);
  writeFile(d / "victim", "KEEP");
  std::filesystem::create_symlink(d / "victim", d / "PARAGON.USR.new");
  std::filesystem::create_symlink(d / "victim", d / ".PARAGON.USR.XXXXXX");
  writeWholeFile(d / "PARAGON.USR", "NEW");
  EXPECT_EQ(readFile(d / "victim"), "KEEP");
  EXPECT_EQ(readFile(d / "PARAGON.USR"), "NEW");

  std::filesystem::create_symlink(d / "victim", d / "LINKED");
  writeWholeFile(d / "LINKED", "OTHER");
  EXPECT_EQ(readFile(d / "victim"), "KEEP");
  EXPECT_FALSE(std::filesystem::is_symlink(d / "LINKED"));
  EXPECT_EQ(readFile(d / "LINKED"), "OTHER");
  // Nothing but the files and the links planted is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(d)) ++entries;
  EXPECT_EQ(entries, 5);
}

}  // namespace
}  // namespace paragon
