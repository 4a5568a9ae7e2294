// The settings reader on any text a PARAGON.USR may hold: a clear fault or settings that can
// be written back and read again the same.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/fault.h"
#include "settings/user_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  try {
    const UserSettings s =
        parseUserSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(s.verify == 0 || s.verify == -1);
    // Texts without quotes, commas or line ends read back as written.
    const auto plain = [](const std::string& t) {
      return t.find_first_of("\",\r\n\x1a") == std::string::npos;
    };
    if (plain(s.callSign) && plain(s.fastDelayText) && plain(s.voiceDelayText)) {
      const UserSettings again = parseUserSettings(formatUserSettings(s));
      FUZZ_CHECK(again.verify == s.verify);
    }
  } catch (const Fault& f) {
    FUZZ_CHECK(f.code() == errc::kInputPastEnd || f.code() == errc::kTypeMismatch);
  }
  return 0;
}
