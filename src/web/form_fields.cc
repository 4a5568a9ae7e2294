/*
 * Finds one named value in a request's text, without building a table of the rest. Both functions
 * walk the separated pairs from the left and return the first whose name matches exactly; form
 * values are decoded, cookie values are returned as they stand.
 */
#include "web/form_fields.h"

#include <algorithm>

namespace paragon::web {
namespace {

// The digit's value, or -1 for another character, which formField uses to tell a real escape from
// a plain '%'.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string formField(std::string_view body, std::string_view name) {
  std::size_t start = 0;
  while (start <= body.size()) {
    const auto end = std::min(body.find('&', start), body.size());
    const std::string_view pair = body.substr(start, end - start);
    // The '=' must follow the name at once, so "user" does not match "username=x".
    if (pair.substr(0, name.size()) == name && pair.size() > name.size() &&
        pair[name.size()] == '=') {
      std::string value;
      const std::string_view raw = pair.substr(name.size() + 1);
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '+') {
          value += ' ';
        } else if (raw[i] == '%' && i + 2 < raw.size() && hexDigit(raw[i + 1]) >= 0 &&
                   hexDigit(raw[i + 2]) >= 0) {
          value += static_cast<char>(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2]));
          i += 2;
        } else {
          value += raw[i];
        }
      }
      return value;
    }
    // After the last pair end is the body's size, so this steps past it and ends the loop.
    start = end + 1;
  }
  return {};
}

std::string cookieValue(std::string_view header, std::string_view name) {
  std::size_t start = 0;
  while (start < header.size()) {
    while (start < header.size() && header[start] == ' ') ++start;
    const auto end = std::min(header.find(';', start), header.size());
    const std::string_view pair = header.substr(start, end - start);
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
        pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    start = end + 1;
  }
  return {};
}

}  // namespace paragon::web
