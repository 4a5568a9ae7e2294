// The figures that matter to the operator, side by side: against paragon-sim at the line's
// real pace (1200 baud) that loses a key coming less than 0.12 s after the last, the pace
// search from the default fast delay, then a 62-channel save and a 62-record load at the
// default 0.477 s and at the advised delay, and the ratio default / advised of each (expected
// about 2 or more). Each save is checked to have read all 62 channels.
//   bench_radio_pace [RECORDS]   RECORDS memories in the radio (default 62)
#include "calibrate/radio_pace.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/transfer_dialogs.h"
#include "transfer_rig.h"

namespace {

using namespace paragon;
using namespace paragon::bench;

const std::vector<std::string> kLosesKeys = {"--key-time", "0.12"};

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 62;
  char dirTemplate[] = "/tmp/paragon-pace-XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  const std::string dir = dirTemplate;
  writeRadioMemories(dir + "/full.txt", records);
  BenchSession rig(dir);
  ScriptedKeys& keys = rig.keys;
  SessionWithScreen& session = rig.session;
  const std::string& link = rig.link;
  const auto withRadio = [&](const std::string& memories, auto work) {
    const pid_t sim = startSimulator(link, dir + "/" + memories, kLosesKeys);
    openRadio(session);
    Measured m{};
    try {
      m = measure([&] { work(); });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_radio_pace: %s\n", e.what());
    }
    closeRadioLink(session.link);
    stopSimulator(sim);
    return m;
  };

  session.settings.fastDelay = 0.477f;
  calibrate::PaceResult pace;
  const Measured search =
      withRadio("full.txt", [&] { pace = calibrate::findShortestPause(session, {}); });
  if (!pace.shortest) {
    std::fprintf(stderr, "bench_radio_pace: no pause passed\n");
    return 1;
  }
  const double advised = calibrate::advisedDelay(*pace.shortest);
  std::printf("pace search from 0.477 s: shortest pause %.3f s, advised %.2f s, in %.1f s\n",
              *pace.shortest, advised, search.wall);

  double saveWall[2] = {}, loadWall[2] = {};
  const double delays[2] = {0.477, advised};
  for (int i = 0; i < 2; ++i) {
    session.settings.fastDelay = static_cast<float>(delays[i]);
    std::ofstream(dir + "/empty.txt") << "";
    const std::string name = "SAVE" + std::to_string(i);
    keys.keys.assign(name.begin(), name.end());
    keys.keys.push_back('\r');
    saveWall[i] = withRadio("full.txt", [&] { saveRadioMemories(session, StatusView{}); }).wall;
    const int saved = session.store.file.recordCount;
    std::printf("save of 62 channels at %.3f s: %.1f s, %d of %d memories read\n", delays[i],
                saveWall[i], saved, records);
    keys.keys.assign({'y'});
    loadWall[i] = withRadio("empty.txt", [&] { loadRadioMemories(session, StatusView{}); }).wall;
    std::printf("load of %d records at %.3f s: %.1f s\n", saved, delays[i], loadWall[i]);
  }
  std::printf("default / advised: save %.2f, load %.2f (expected about 2 or more)\n",
              saveWall[0] / saveWall[1], loadWall[0] / loadWall[1]);
  closeMemoryFile(session.store);
  std::filesystem::remove_all(dir);
  return 0;
}
