#pragma once
// The simulator's end of the serial line: a pseudo-terminal whose other end the programs open
// as if it were the radio's port.
#include <string>

namespace paragon::sim {

class PtyLine {
 public:
  // Opens a new pseudo-terminal, raw from the master side before anyone opens the other end,
  // and points `link` (if not empty) at it.
  explicit PtyLine(std::string link);
  ~PtyLine();
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  int fd() const { return master_; }
  const std::string& path() const { return slavePath_; }
  // Closes the line as an unplugged adapter does, then opens a fresh one under the same link.
  void replug();
  void removeLink();

 private:
  void open();
  void close();
  std::string link_;
  std::string slavePath_;
  int master_ = -1;
  int slaveHold_ = -1;  // keeps the line up while no program has it open
};

}  // namespace paragon::sim
