// A PMF file of any bytes: it opens with its whole records, its tables sort, every channel is
// found where it stands, it lists and prints without a fault that is not a file's, and the
// load types none of its bytes but as the radio's keys.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/torvek_form.h"
#include "dialogs/listing.h"
#include "dialogs/open_file_dialog.h"
#include "dialogs/printing.h"
#include "foundations/field_text.h"
#include "fuzz/fuzz_target.h"
#include "memfile/memory_file.h"
#include "memfile/record_check.h"
#include "platform/fault.h"
#include "radio/memory_keys.h"
#include "radio/radio_link.h"
#include "support/fake_platform.h"

namespace {

const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "paragon-fuzz-XXXXXX").string();
    if (!mkdtemp(t.data())) std::abort();
    return std::filesystem::path(t);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  const std::filesystem::path file = folder() / "F.PMF";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(::write(fd, data, size) == static_cast<ssize_t>(size));
  ::close(fd);

  testing::FakeUi t(torvekForm());
  MemoryStore s(folder());
  openMemoryFile(s, "F.PMF");
  FUZZ_CHECK(s.file.recordCount ==
             static_cast<int>(std::min<std::size_t>(size / kRecordSize, kMaxRecords)));
  loadTables(t.ui, s);
  for (int i = 1; i < s.file.recordCount; ++i) {
    FUZZ_CHECK(s.channelTable[static_cast<std::size_t>(i)].channel <=
               s.channelTable[static_cast<std::size_t>(i + 1)].channel);
    FUZZ_CHECK(s.frequencyTable[static_cast<std::size_t>(i)].frequencyKey() <=
               s.frequencyTable[static_cast<std::size_t>(i + 1)].frequencyKey());
  }
  for (int i = 1; i <= s.file.recordCount; ++i) {
    const std::string channel = trimRight(s.channelTable[static_cast<std::size_t>(i)].channel);
    if (const auto found = findChannel(s, channel)) {
      FUZZ_CHECK(found->recordNumber >= 1 && found->recordNumber <= s.file.recordCount);
    }
  }
  PrintJob job{"W1AW", "21 Dec  ", 2026, nullptr};
  for (PrintOrder order : {PrintOrder::Channel, PrintOrder::Frequency, PrintOrder::Record})
    FUZZ_CHECK(!printedTable(torvekForm(), s, order, job).empty());
  for (int i = 1; i <= s.file.recordCount; ++i)
    listingLine(torvekForm(), s.channelTable[static_cast<std::size_t>(i)]);
  // A record the load's check passes is typed with the radio's command characters alone; one
  // it refuses is named in printable text.
  static const std::string kKeys = [] {
    std::string k = "0123456789W<@GRSTUVLMNOPX";
    k.append(letterKeyTable.begin(), letterKeyTable.end());
    return k;
  }();
  for (int n = 1; n <= s.file.recordCount; ++n) {
    const MemoryRecord r = readRecord(s, n);
    if (const auto problem = recordProblem(r)) {
      for (unsigned char c : *problem) FUZZ_CHECK(c >= 0x20 && c < 0x7f);
    } else {
      for (char c : recordKeys(r)) FUZZ_CHECK(kKeys.find(c) != std::string::npos);
    }
  }
  return 0;
}
