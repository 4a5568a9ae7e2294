// A CSV of any bytes: every row it accepts is a record the load may type, and the records it
// gives, exported and imported again, are the same records.
#include <string>
#include <string_view>

#include "exchange/csv_exchange.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  using namespace paragon::exchange;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ImportResult first = importCsv(text);
  FUZZ_CHECK(first.records.size() <= 62);
  for (const MemoryRecord& r : first.records) FUZZ_CHECK(!exportProblem(r));
  if (first.records.empty()) return 0;
  const ImportResult again = importCsv(exportCsv(first.records));
  FUZZ_CHECK(again.refused.empty() && again.headerError.empty() && again.notices.empty());
  FUZZ_CHECK(again.records.size() == first.records.size());
  for (std::size_t i = 0; i < first.records.size(); ++i)
    FUZZ_CHECK(again.records[i].bytes() == first.records[i].bytes());
  return 0;
}
