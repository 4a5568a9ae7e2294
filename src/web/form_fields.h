#pragma once
// The two things of a request the station reads itself: a field of a login form
// (application/x-www-form-urlencoded) and a cookie of the Cookie header.
#include <string>
#include <string_view>

namespace paragon::web {

// The field's value, its '+' and %XX decoded; empty when the body has none.
std::string formField(std::string_view body, std::string_view name);
// The cookie's value; empty when the header has none.
std::string cookieValue(std::string_view header, std::string_view name);

}  // namespace paragon::web
