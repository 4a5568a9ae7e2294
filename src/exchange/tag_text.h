#pragma once
// A name from a memory-programming tool or a spreadsheet as the seven characters of an alpha
// tag: letters with accents keep their base letter (Ü is U, é is E, ß is SS), every other
// character a tag cannot hold becomes a blank, and the tag is cut to seven.
#include <string>
#include <string_view>

namespace paragon::exchange {

// The tag of a UTF-8 name, blank-padded to seven characters.
std::string tagFromName(std::string_view utf8);

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);
// Windows-1252 text as UTF-8 (the five bytes it leaves undefined become U+FFFD).
std::string windows1252ToUtf8(std::string_view bytes);

}  // namespace paragon::exchange
