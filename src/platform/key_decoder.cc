#include "platform/key_decoder.h"

#include <string>
#include <utility>

#include "platform/cp437.h"

namespace paragon {
namespace {

// How long the rest of an escape sequence may take to arrive once it has begun.
constexpr int kSequenceGapMs = 30;

}  // namespace

const std::vector<EscapeSequence>& escapeSequences() {
  static const std::vector<EscapeSequence> table = {
      // Cursor keys, normal and application mode.
      {"[A", scan::kUp},
      {"[B", scan::kDown},
      {"[C", scan::kRight},
      {"[D", scan::kLeft},
      {"OA", scan::kUp},
      {"OB", scan::kDown},
      {"OC", scan::kRight},
      {"OD", scan::kLeft},
      // Home and End: xterm, GNOME Terminal, tmux, screen, the Linux console, rxvt.
      {"[H", scan::kHome},
      {"OH", scan::kHome},
      {"[1~", scan::kHome},
      {"[7~", scan::kHome},
      {"[F", scan::kEnd},
      {"OF", scan::kEnd},
      {"[4~", scan::kEnd},
      {"[8~", scan::kEnd},
      {"[2~", scan::kIns},
      {"[3~", scan::kDel},
      {"[5~", scan::kPgUp},
      {"[6~", scan::kPgDn},
      // Function keys: xterm's SS3 form, the vt220 form, and the Linux console's F1-F5.
      {"OP", scan::kF1},
      {"OQ", scan::kF2},
      {"OR", scan::kF3},
      {"OS", scan::kF4},
      {"[11~", scan::kF1},
      {"[12~", scan::kF2},
      {"[13~", scan::kF3},
      {"[14~", scan::kF4},
      {"[[A", scan::kF1},
      {"[[B", scan::kF2},
      {"[[C", scan::kF3},
      {"[[D", scan::kF4},
      {"[[E", scan::kF5},
      {"[15~", scan::kF5},
      {"[17~", scan::kF6},
      {"[18~", scan::kF7},
      {"[19~", scan::kF8},
      {"[20~", scan::kF9},
      {"[21~", scan::kF10},
      // Ctrl-Left and Ctrl-Right: xterm and tmux, older xterm, rxvt.
      {"[1;5D", scan::kCtrlLeft},
      {"[1;5C", scan::kCtrlRight},
      {"[5D", scan::kCtrlLeft},
      {"[5C", scan::kCtrlRight},
      {"Od", scan::kCtrlLeft},
      {"Oc", scan::kCtrlRight},
  };
  return table;
}

KeyDecoder::KeyDecoder(std::vector<CursesKey> cursesKeys) : cursesKeys_(std::move(cursesKeys)) {}

void KeyDecoder::emit(DosKey key, std::deque<std::uint8_t>& out) {
  if (key.extended) out.push_back(0);
  out.push_back(key.code);
}

bool KeyDecoder::decode(KeySource& source, int timeoutMs, std::deque<std::uint8_t>& out) {
  int c = pending_;
  pending_ = -1;
  if (c < 0) c = source.get(timeoutMs);
  if (c < 0) return false;
  if (c >= 256) {
    for (const auto& k : cursesKeys_)
      if (k.cursesCode == c) {
        emit(k.key, out);
        break;
      }
    return true;
  }
  if (c == kEsc) {
    decodeEscape(source, out);
  } else if (c == 127) {
    out.push_back(8);  // most terminals send DEL for Backspace
  } else if (c >= 0x80) {
    decodeUtf8(source, c, out);
  } else if (c != 0) {
    out.push_back(static_cast<std::uint8_t>(c));
  }
  return true;
}

void KeyDecoder::decodeEscape(KeySource& source, std::deque<std::uint8_t>& out) {
  // Esc alone, or Esc with a key: an Alt-letter is Esc followed by a character that is
  // already waiting; an escape sequence is Esc followed by "[" or "O" and the rest.
  const int next = source.get(0);
  if (next < 0) {
    out.push_back(27);
    return;
  }
  if (next == '[' || next == 'O') {
    std::string seq(1, static_cast<char>(next));
    for (;;) {
      const int m = source.get(kSequenceGapMs);
      if (m < 0 || m >= 256) {
        pending_ = m;
        break;
      }
      seq.push_back(static_cast<char>(m));
      const bool csi = seq[0] == '[';
      if (!csi) break;            // SS3: one character follows "O"
      if (seq == "[[") continue;  // the Linux console's F1-F5
      if (seq.size() == 3 && seq[1] == '[') break;
      if (m >= 0x40 && m <= 0x7E) break;  // the final byte of a CSI sequence
      if (seq.size() > 16) break;
    }
    if (seq.size() == 1) {  // Esc then "[" or "O" alone: Alt with that key
      if (const auto scanCode = alt(seq[0])) emit({true, scanCode}, out);
      return;
    }
    for (const auto& e : escapeSequences())
      if (e.bytes == seq) {
        emit({true, e.scanCode}, out);
        return;
      }
    return;  // a sequence for a key the PC keyboard does not have
  }
  if (next < 256 && altKeys_) {
    if (const auto scanCode = alt(static_cast<char>(next))) {
      emit({true, scanCode}, out);
      return;
    }
  }
  out.push_back(27);
  pending_ = next;
}

void KeyDecoder::decodeUtf8(KeySource& source, int lead, std::deque<std::uint8_t>& out) {
  // A character typed on a UTF-8 terminal arrives as several bytes; the PC saw its
  // code-page-437 code, if it has one.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0) return;
  char32_t c = static_cast<char32_t>(lead & (0x3F >> extra));
  for (int k = 0; k < extra; ++k) {
    const int m = source.get(kSequenceGapMs);
    if (m < 0x80 || m > 0xBF) {
      pending_ = m;
      return;
    }
    c = (c << 6) | static_cast<char32_t>(m & 0x3F);
  }
  if (const auto b = unicodeToCp437(c); b && *b >= 0x80) out.push_back(*b);
}

bool takeEscapeKey(std::deque<std::uint8_t>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0) {  // an extended key: its scan code is no Esc
      ++i;
      continue;
    }
    if (keys[i] == kEsc) {
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

}  // namespace paragon
