#pragma once
// A bare radio session over the fake platform, with the simulator's radio model at the other
// end of the line and no screen at all, as paragon-rigd holds it: what the engines are run on.
#include <filesystem>
#include <string>

#include "memfile/memory_file.h"
#include "radio/radio_session.h"
#include "sim/radio_model.h"
#include "support/simulated_radio.h"
#include "support/temp_dir.h"

namespace paragon::testing {

inline sim::Memory simMemory(sim::Frequency f, sim::Mode mode, sim::Filter filter,
                             const std::string& tag, bool locked = false) {
  sim::Memory m;
  m.used = true;
  m.setting = {f, mode, filter};
  m.tag = tag;
  m.locked = locked;
  return m;
}

struct RadioSessionFixture {
  explicit RadioSessionFixture(sim::RadioClockReading radioClock) : line{clock, radioClock} {
    session.settings.fastDelay = 0.01f;
    openRadio(session);
  }
  // F.PMF with these bytes, opened.
  void openWith(const std::string& bytes) {
    writeFile(std::filesystem::path(dir.path) / "F.PMF", bytes);
    openMemoryFile(session.store, "F.PMF");
  }
  TempDir dir;
  FakeClock clock;
  SimulatedRadio line;
  sim::RadioModel& radio = line.model;
  RadioSession session{clock, dir.path, line.opener(), "COM1", {}};
};

}  // namespace paragon::testing
