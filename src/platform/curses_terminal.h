#pragma once
// The real screen and keyboard: the screen model rendered by ncursesw in any UTF-8 terminal,
// and the terminal's input decoded into the DOS key stream.
#include <array>
#include <deque>
#include <map>
#include <memory>

#include "platform/interfaces.h"
#include "platform/key_decoder.h"

namespace paragon {

class CursesTerminal : public Display, public Keyboard {
 public:
  // Takes over the terminal. `screen` is the model that key waits show.
  explicit CursesTerminal(const TextScreen& screen);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const TextScreen& screen) override;
  void bell() override;
  std::optional<std::uint8_t> poll() override;
  std::uint8_t read() override;
  bool takeEscape() override;
  bool waitForKey(double seconds, const Wakeup* wake) override;

  // Gives the terminal back (idempotent); the destructor does it too.
  void shutdown();

 private:
  class Source;
  void render(const TextScreen& screen, bool full);
  bool largeEnough() const;
  void showTooSmall();
  void onResize();
  int colourPair(int foreground, int background);
  std::uint64_t cellAttributes(Attribute a, short& pair);

  const TextScreen& screen_;
  std::unique_ptr<Source> source_;
  KeyDecoder decoder_;
  std::deque<std::uint8_t> pending_;
  std::array<Cell, kRows * kColumns> shown_{};
  bool shownValid_ = false;
  std::uint64_t shownRevision_ = ~0ull;
  int shownCursor_ = -1;  // curs_set value in force
  bool colour_ = false;
  bool manyColours_ = false;
  std::map<int, short> pairs_;
  bool active_ = false;
  bool tooSmall_ = false;
  int wakeFd_ = -1;  // while a wait for a key may also end on a raised Wakeup
};

}  // namespace paragon
