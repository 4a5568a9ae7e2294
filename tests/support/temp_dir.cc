/*
 * Backs the test folder with mkdtemp, which picks an unused name, and copies file contents as raw
 * bytes.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace paragon::testing {

TempDir::TempDir() {
  char templ[] = "/tmp/paragon-test-XXXXXX";
  if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
  path = templ;
}

TempDir::~TempDir() {
  // Removal reports failure through the error code, so the destructor doesn't throw on it.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace paragon::testing
