// The field editor under any keys: the field keeps its width, and it ends by a key it names.
#include "console/torvek_form.h"
#include "fuzz/fuzz_target.h"
#include "screen/field_editor.h"
#include "support/fake_platform.h"
#include "utility/veltran_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paragon;
  if (size < 2) return 0;
  testing::FakeUi t(data[0] & 1 ? veltranForm() : torvekForm());
  t.keyboard.screen = nullptr;  // no picture of the screen at every key: the fuzzer wants speed
  const int width = 1 + data[1] % 10;
  std::string text(static_cast<std::size_t>(width), ' ');
  for (std::size_t i = 2; i < size; ++i) t.keyboard.keys.push_back(data[i]);
  try {
    const ExitCode code = editField(t.ui, text, width, 15, 80 - width);
    FUZZ_CHECK(code == ExitCode::Up || code == ExitCode::Tab || code == ExitCode::Enter ||
               code == ExitCode::Down || code == ExitCode::Esc || code == ExitCode::F10 ||
               code == ExitCode::PgUp || code == ExitCode::PgDn);
  } catch (const testing::ScriptExhausted&) {
  }
  FUZZ_CHECK(text.size() == static_cast<std::size_t>(width));
  return 0;
}
