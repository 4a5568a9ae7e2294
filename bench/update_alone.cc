// An update run by the engine alone, with no face at all: the figure the browser station's
// update is measured against (bench_web.js). Opens the memory file FILE of DIR, with DIR's
// PARAGON.USR, on the line at DIR/link (paragon-sim), and prints the update's wall time in
// seconds and its report's sent count: "28.412 3".
#include <chrono>
#include <cstdio>
#include <string>

#include "foundations/field_text.h"
#include "memfile/memory_file.h"
#include "platform/radio_opener.h"
#include "platform/system_clock.h"
#include "radio/memory_check.h"
#include "radio/radio_session.h"
#include "settings/user_settings.h"

int main(int argc, char** argv) {
  using namespace paragon;
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_update_alone DIR FILE\n");
    return 2;
  }
  const std::string dir = argv[1], link = dir + "/link";
  SystemClock clock;
  RadioSession s(clock, dir, radioOpener(link, nullptr), link, nullptr);
  s.settings = readUserSettings(s.dir);
  openRadio(s);
  openMemoryFile(s.store, padRight(argv[2], kFileNameWidth));
  buildTables(s.store);
  TransferObserver agreeing;  // agrees to send what differs, never stops
  const auto start = std::chrono::steady_clock::now();
  const UpdateReport r = updateMemories(s, agreeing);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::printf("%.3f %d\n", wall.count(), r.sent);
  return 0;
}
