// Records of any bytes: the exporter writes only those that are memories, and every line it
// writes parses back with the header's 21 fields, none starting as a spreadsheet formula.
#include <array>
#include <string>
#include <vector>

#include "exchange/csv_exchange.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  using namespace paragon::exchange;
  std::vector<MemoryRecord> records;
  for (std::size_t at = 0; at + kRecordSize <= size && records.size() < 62; at += kRecordSize) {
    std::array<std::uint8_t, kRecordSize> b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = data[at + i];
    const MemoryRecord r = MemoryRecord::fromBytes(b);
    if (!exportProblem(r)) records.push_back(r);
  }
  const CsvText back = parseCsv(exportCsv(records));
  FUZZ_CHECK(back.error.empty());
  FUZZ_CHECK(back.rows.size() == records.size() + 1);
  for (const CsvRow& row : back.rows) {
    FUZZ_CHECK(row.fields.size() == 21);
    for (const std::string& f : row.fields)
      FUZZ_CHECK(f.empty() || (f[0] != '=' && f[0] != '+' && f[0] != '-' && f[0] != '@'));
  }
  return 0;
}
