#pragma once
// The devices of a program without a screen: nothing is shown, no key is ever typed, no tone
// sounds.
#include <stdexcept>

#include "platform/interfaces.h"

namespace paragon {

class HeadlessDevices : public Display, public Keyboard, public Speaker {
 public:
  void present(const TextScreen&) override {}
  void bell() override {}
  std::optional<std::uint8_t> poll() override { return std::nullopt; }
  std::uint8_t read() override { throw std::logic_error("a program without a screen read a key"); }
  void play(std::span<const Tone>) override {}
};

}  // namespace paragon
