#pragma once
// A folder of a test's own, removed with everything in it when the test ends, and the small
// file helpers the tests read and write it with.
#include <filesystem>
#include <string>

namespace paragon::testing {

struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
};

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Creates or replaces the file with exactly these bytes.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace paragon::testing
