#pragma once
// The real paragon-rigd, run for one test or benchmark in its folder, its stderr kept there
// in rigd.err.
#include <sys/types.h>

#include <string>
#include <vector>

namespace paragon::e2e {

// A loopback port nobody listens on now.
int freePort();

class RigdProcess {
 public:
  RigdProcess(const std::string& dir, const std::vector<std::string>& args,
              const std::vector<std::string>& env);
  ~RigdProcess();
  RigdProcess(const RigdProcess&) = delete;
  RigdProcess& operator=(const RigdProcess&) = delete;

  pid_t pid() const { return pid_; }
  std::string errors() const;
  // Waits until its stderr holds `text`.
  bool said(const std::string& text, double seconds = 5) const;
  // The exit status once it ends within `seconds`; -1 if it does not.
  int exitStatus(double seconds);
  int signalAndWait(int sig);

 private:
  std::string err_;
  pid_t pid_ = -1;
};

}  // namespace paragon::e2e
