#pragma once
// Whether a notice keeps the screen it is shown on: it writes only over cells that show
// nothing, takes no more rows than its text needs, and when it goes every cell is as before.
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_ops.h"
#include "support/fake_platform.h"

namespace paragon::testing {

// Shows `text` as a notice over what the screen holds and takes it away again; empty when it
// kept the screen, else what it did not keep.
inline std::string noticeTrouble(FakeUi& t, std::string_view text, int rowsNeeded) {
  const auto cells = [&t] {
    std::vector<Cell> all;
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= kColumns; ++column) all.push_back(t.screen.cell(row, column));
    return all;
  };
  const std::vector<Cell> before = cells();
  showNotice(t.ui, text);
  const std::vector<Cell> during = cells();
  std::string trouble;
  int rowsTaken = 0;
  for (int row = 1; row <= 25; ++row) {
    bool changed = false;
    for (int column = 1; column <= kColumns; ++column) {
      const auto i = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
      if (during[i] == before[i]) continue;
      changed = true;
      if (before[i].ch != ' ')
        trouble += "row " + std::to_string(row) + " column " + std::to_string(column) +
                   " held something; ";
    }
    rowsTaken += changed ? 1 : 0;
  }
  if (rowsTaken != rowsNeeded)
    trouble += std::to_string(rowsTaken) + " rows taken for " + std::to_string(rowsNeeded) + "; ";
  if (t.screen.dump().find(std::string(text.substr(0, 20))) == std::string::npos)
    trouble += "the notice is not shown; ";
  takeNoticeAway(t.ui);
  if (cells() != before) trouble += "the screen is not as it was after; ";
  return trouble.empty() ? trouble : trouble + "\n" + t.screen.dump();
}

// A notice of two rows, as long ones are.
inline constexpr std::string_view kTwoRowNotice =
    "AB1.PMF is open in another program: close it there, or open another file here, and then "
    "try again";

}  // namespace paragon::testing
