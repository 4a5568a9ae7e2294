#pragma once
// The places every screen of the suite shares: the 80 by 25 text screen, the message area that
// ends above the status line, and the record form's column of values.
#include "platform/text_screen.h"

namespace paragon {

// A place's column that centres its text on the row rather than starting it there.
inline constexpr int kCentred = kColumns;
inline constexpr int kMiddleColumn = kColumns / 2;
// The message area ends on row 23, above the status line on row 24; row 25 is below it.
inline constexpr int kLastMessageRow = 23;
inline constexpr int kStatusLineRow = 24;
inline constexpr int kBottomRow = kRows;
// What the prompt line's blanking covers from the prompt's column.
inline constexpr int kPromptLineWidth = 41;
// The record form: five fields one under another, their values from this column.
inline constexpr int kRecordFields = 5;
inline constexpr int kRecordValueColumn = 42;

}  // namespace paragon
