#pragma once
// The keys of a program that writes plain lines rather than a screen (KALIBRO's radio mode):
// the terminal gives each key at once, without echo, for as long as this lives; its settings
// are put back afterwards (and by the terminal guard on any other way out).
#include <termios.h>

#include <optional>

namespace paragon {

class RawKeys {
 public:
  RawKeys();
  ~RawKeys();
  RawKeys(const RawKeys&) = delete;
  RawKeys& operator=(const RawKeys&) = delete;

  // The next key typed within `seconds` (0: only one already typed; below 0: waits for one);
  // none when none came or the input ended.
  std::optional<char> key(double seconds);

 private:
  bool raw_ = false;
  termios saved_{};
};

}  // namespace paragon
