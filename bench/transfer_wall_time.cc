// The wall time of a 62-channel save, a 62-record load, a verify of those 62 records and an
// update of a radio in which 3 of them differ, against paragon-sim pacing its line at 1200
// baud, with a fastDelay of 0.05 s, each as a ratio to its floor, and the CPU the program spends
// meanwhile (goals: ratio at most 1.01, CPU at most 1 % of a core; the update, with its
// snapshot, at most 0.45 of the plain load, a load and a verify at most 1.40 of the load, a
// load with its snapshot at most 1.45 of the plain load).
//
// Floors: the save makes the CLEAR's pause, three pauses a channel and one more a written
// channel, and one status exchange a channel (the request and the 30-byte reply: 31 bytes of
// line time). The load makes the CLEAR's pause, one pause a character it types and one for the
// CLEAR after each tag, and an exchange before the first record and two a record (after its
// store keys and after its tag); a character's own line time (two bytes, 17 ms) passes within
// its 50 ms pause. The verify makes the CLEAR's pause and, a record, three pauses and an
// exchange; so does the snapshot's reading before a load.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cpu_time.h"
#include "dialogs/check_dialogs.h"
#include "dialogs/transfer_dialogs.h"
#include "radio/memory_keys.h"
#include "radio/radio_snapshot.h"
#include "screen/screen_ops.h"
#include "transfer_rig.h"

namespace {

using namespace paragon;
using bench::BenchSession;
using bench::measure;
using bench::Measured;
using bench::ScriptedKeys;
using bench::startSimulator;
using bench::stopSimulator;
using bench::writeRadioMemories;

constexpr float kFastDelay = 0.05f;
constexpr double kExchangeSeconds = 31 * 10.0 / 1200.0;

void report(const char* what, const Measured& m, double floor) {
  std::printf("%s: %.2f s wall, floor %.2f s, ratio %.4f; CPU %.3f s (%.2f %% of a core)\n", what,
              m.wall, floor, m.wall / floor, m.cpu, 100.0 * m.cpu / m.wall);
}

}  // namespace

int main() {
  char dirTemplate[] = "/tmp/paragon-bench-XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  const std::string dir = dirTemplate;
  writeRadioMemories(dir + "/full.txt", 62);
  std::ofstream(dir + "/empty.txt") << "";
  {
    // The same radio with three channels' tags changed at the radio.
    std::ifstream in(dir + "/full.txt");
    std::ofstream out(dir + "/three-off.txt");
    int ch = 0;
    for (std::string line; std::getline(in, line); ++ch) {
      if (ch == 5 || ch == 30 || ch == 60) line.replace(line.find('"') + 1, 2, "XX");
      out << line << "\n";
    }
  }

  BenchSession rig(dir);
  ScriptedKeys& keys = rig.keys;
  SessionWithScreen& session = rig.session;
  const std::string& link = rig.link;
  session.settings.fastDelay = kFastDelay;
  MemoryStore& store = session.store;

  const auto transfer = [&](const std::string& memories, const std::string& typed, auto operation) {
    const pid_t sim = startSimulator(link, dir + "/" + memories, {});
    openRadio(session);
    for (char c : typed) keys.keys.push_back(static_cast<std::uint8_t>(c));
    Measured m{};
    try {
      m = measure([&] { operation(session, StatusView{}); });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "transfer: %s\n", e.what());
    }
    closeRadioLink(session.link);
    stopSimulator(sim);
    return m;
  };

  const Measured save = transfer("full.txt", "BENCH\r", saveRadioMemories);
  const int written = store.file.recordCount;
  report("save of 62 channels", save, (1 + 62 * 3 + written) * kFastDelay + 62 * kExchangeSeconds);

  std::size_t characters = 0;
  for (int n = 1; n <= store.file.recordCount; ++n) {
    characters += recordKeys(readRecord(store, n)).size();
  }
  const int records = store.file.recordCount;
  session.snapshotDays = 0;
  const Measured load = transfer("empty.txt", "y", loadRadioMemories);
  report("load of 62 records", load,
         static_cast<double>(1 + characters + records) * kFastDelay +
             (2 * records + 1) * kExchangeSeconds);
  session.snapshotDays = kSnapshotDaysKept;
  const Measured kept = transfer("full.txt", "y", loadRadioMemories);
  report("load of 62 records with its snapshot", kept,
         static_cast<double>(1 + characters + records + 3 * records) * kFastDelay +
             (3 * records + 1) * kExchangeSeconds);
  std::printf("a load with its snapshot: %.4f of the plain load (goal at most 1.45)\n",
              kept.wall / load.wall);

  const Measured verify = transfer("full.txt", "", verifyRadioMemories);
  report("verify of 62 records", verify,
         (1 + records * 3) * kFastDelay + records * kExchangeSeconds);
  std::printf("a load and a verify: %.4f of the load (goal at most 1.40)\n",
              (load.wall + verify.wall) / load.wall);

  // Asked before it writes, and again with the channels it found: Y twice.
  const Measured update = transfer("three-off.txt", "yy", updateRadioMemories);
  std::printf(
      "update of 62 records, 3 differing, with its snapshot: %.2f s wall, %.4f of the plain load "
      "(goal at most 0.45); CPU %.3f s\n",
      update.wall, update.wall / load.wall, update.cpu);

  // A radio with 40 of its 62 channels in use: a free channel costs at most one selection more,
  // of a channel in use, so that the next dump of no channel proves the next free.
  writeRadioMemories(dir + "/forty.txt", 62);
  {
    std::ifstream in(dir + "/forty.txt");
    std::string lines;
    int ch = 0;
    for (std::string line; std::getline(in, line); ++ch)
      if (ch % 3 != 1 && ch != 0) lines += line + "\n";
    std::ofstream(dir + "/forty.txt") << lines;
  }
  const Measured forty = transfer("forty.txt", "FORTY\r", saveRadioMemories);
  const int fortyWritten = store.file.recordCount;
  const double fortyFloor = (1 + 62 * 3 + fortyWritten) * kFastDelay + 62 * kExchangeSeconds;
  report("save of a radio with 40 of 62 in use", forty, fortyFloor);
  std::printf(
      "  %d records; the 22 free channels cost %.2f s more than the floor without the "
      "selections between, %.2f s each\n",
      fortyWritten, forty.wall - fortyFloor, (forty.wall - fortyFloor) / (62 - fortyWritten));

  // The erase of that radio, against the five keys a channel of the erase without a reading
  // (310 keys, no status).
  session.snapshotDays = kSnapshotDaysKept;
  const Measured erase = transfer("forty.txt", "yy", [](SessionWithScreen& s, const StatusView& v) {
    eraseAllMemories(s, v, true);
  });
  std::printf(
      "erase of a radio with 40 of 62 in use, with its snapshot: %.2f s wall, %.4f of the "
      "five keys a channel sent blind (%.2f s)\n",
      erase.wall, erase.wall / (310 * kFastDelay), 310 * kFastDelay);

  // Over a line that loses one key in 13: every channel is saved, and how long it takes.
  const std::string control = dir + "/control";
  {
    const pid_t sim = startSimulator(link, dir + "/full.txt", {"--control", control});
    openRadio(session);
    for (int tries = 0; tries < 100 && !std::filesystem::exists(control); ++tries) usleep(10000);
    std::ofstream(control) << "lose every 13\n";
    for (char c : std::string("LOSSY\r")) keys.keys.push_back(static_cast<std::uint8_t>(c));
    const Measured lossy = measure([&] { saveRadioMemories(session, StatusView{}); });
    closeRadioLink(session.link);
    stopSimulator(sim);
    std::printf(
        "save of 62 channels, one key in 13 lost: %.2f s wall (%.4f of the clean save), "
        "%d of 62 channels saved\n",
        lossy.wall, lossy.wall / save.wall, store.file.recordCount);
  }

  closeMemoryFile(store);
  std::filesystem::remove_all(dir);
  return 0;
}
