#pragma once
// A memory store in a temporary folder, with PMF files written as bytes by the tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "console/torvek_form.h"
#include "dialogs/open_file_dialog.h"
#include "memfile/memory_file.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace paragon::testing {

inline MemoryRecord record(int number, std::string channel, std::string mhz, std::string khz,
                           std::string mode, std::string xtal, std::string tag) {
  MemoryRecord r;
  r.recordNumber = static_cast<std::int16_t>(number);
  r.channel = std::move(channel);
  r.mhz = std::move(mhz);
  r.khz = std::move(khz);
  r.mode = std::move(mode);
  r.xtal = std::move(xtal);
  r.alphaTag = std::move(tag);
  return r;
}

inline std::string recordBytes(const MemoryRecord& r) {
  const auto b = r.bytes();
  return std::string(b.begin(), b.end());
}

// Opens a file and loads its tables, as the open dialog does.
inline void openWithTables(Ui& ui, MemoryStore& store, const std::string& name) {
  openMemoryFile(store, name);
  if (store.file.recordCount > 0) loadTables(ui, store);
}

struct MemfileFixture {
  explicit MemfileFixture(const ProgramForm& form = torvekForm()) : t(form), store(dir.path) {}
  testing::TempDir dir;
  FakeUi t;
  MemoryStore store;

  std::filesystem::path path(const std::string& name) const {
    return std::filesystem::path(dir.path) / name;
  }
  void writeFile(const std::string& name, const std::string& bytes) const {
    testing::writeFile(path(name), bytes);
  }
  std::string readFile(const std::string& name) const { return testing::readFile(path(name)); }
  void open(const std::string& name) { openWithTables(t.ui, store, name); }
};

// Three records: channel 05 at 14.250, channel 01 at 7.150, channel 03 at 14.250 (a tie).
inline std::string threeRecords() {
  return recordBytes(record(1, "05", "14", "2500", "USB ", "2.4", "DX NET ")) +
         recordBytes(record(2, "01", "07", "1500", "LSB ", "2.4", "       ")) +
         recordBytes(record(3, "03", "14", "2500", "CW  ", ".50", "W1AW   "));
}

}  // namespace paragon::testing
