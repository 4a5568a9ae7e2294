#pragma once
// The real paragon-sim program, started for one test in its folder and stopped after it.
#include <sys/types.h>

#include <string>
#include <vector>

namespace paragon::e2e {

class SimProcess {
 public:
  // Starts paragon-sim with a link and a control pipe in `dir`, plus any extra arguments,
  // and waits until it has printed its line.
  explicit SimProcess(const std::string& dir, const std::vector<std::string>& extra = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  const std::string& link() const { return link_; }
  const std::string& line() const { return line_; }
  // Sends a fault command: silent, short, garbage, drop, normal.
  void control(const std::string& command);
  // Stops it with SIGTERM; returns its exit status.
  int stop();

 private:
  pid_t pid_ = -1;
  std::string link_, control_, line_;
};

}  // namespace paragon::e2e
