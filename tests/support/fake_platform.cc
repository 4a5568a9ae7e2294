/*
 * Converts screen cells from code page 437 to UTF-8 for comparing.
 */
#include "support/fake_platform.h"

#include "platform/cp437.h"

namespace paragon::testing {

std::string FakeUi::at(int r, int c, int length) const {
  return cp437ToUtf8(screen.text(r, c, length));
}

}  // namespace paragon::testing
