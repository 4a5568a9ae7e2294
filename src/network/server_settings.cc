#include "network/server_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/environment.h"
#include "platform/program_end.h"

namespace paragon {
namespace {

// A settings file such as a service's EnvironmentFile keeps what follows a value as part of
// it: said when a refused value holds a "#".
template <typename T>
std::optional<T> withCommentHint(std::optional<T> value, std::string_view text, std::string& why) {
  if (!value && text.find('#') != std::string_view::npos)
    why += "; a \"#\" is no comment after a value: put the comment on a line of its own";
  return value;
}

std::optional<ListenAddress> listenAddressOf(std::string_view text, std::string& why) {
  ListenAddress a{"127.0.0.1", 0};
  std::string_view port = text;
  if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    std::string_view host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
      host = host.substr(1, host.size() - 2);
    if (host.empty() || host.find_first_of("[] ") != std::string_view::npos) {
      why = "'" + std::string(text) + "' names no address before the port";
      return std::nullopt;
    }
    a.host = std::string(host);
  }
  long value = 0;
  bool digits = !port.empty() && port.size() <= 5;
  for (char c : port) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) value = value * 10 + (c - '0');
  }
  if (!digits || value < 1 || value > 65535) {
    why = "'" + std::string(text) + "' is not [ADDRESS:]PORT with a port of 1 to 65535";
    return std::nullopt;
  }
  a.port = static_cast<int>(value);
  return a;
}

std::optional<double> pollSecondsOf(std::string_view text, std::string& why) {
  if (text.empty()) return kDefaultPollSeconds;
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0 || v > kMostPollSeconds ||
      s.find_first_not_of("0123456789.") != std::string::npos) {
    why = "'" + s + "' is not a number of seconds from 0 (no polling) to 3600";
    return std::nullopt;
  }
  if (v > 0 && v < kLeastPollSeconds) {
    why = "'" + s +
          "' seconds is shorter than a status exchange needs: 0 (no polling) or 0.5 "
          "to 3600";
    return std::nullopt;
  }
  return v;
}

}  // namespace

std::optional<ListenAddress> parseListenAddress(std::string_view text, std::string& why) {
  return withCommentHint(listenAddressOf(text, why), text, why);
}

std::optional<double> parsePollSeconds(std::string_view text, std::string& why) {
  return withCommentHint(pollSecondsOf(text, why), text, why);
}

namespace {

std::string_view environment(const char* name) {
  const char* v = environmentValue(name);
  return v ? v : "";
}

}  // namespace

double pollSecondsFromEnvironment() {
  std::string why;
  const auto seconds = parsePollSeconds(environment("PARAGON_POLL"), why);
  if (!seconds) throw ProgramEnd{1, "PARAGON_POLL: " + why};
  return *seconds;
}

std::optional<bool> vfoModeFromEnvironment(std::string& why) {
  const std::string_view text = environment("PARAGON_VFO_MODE");
  if (text.empty() || text == "0") return false;
  if (text == "1") return true;
  why = "'" + std::string(text) + "' is neither 1 (VFO mode) nor 0";
  return withCommentHint(std::optional<bool>{}, text, why);
}

std::optional<ListenAddress> listenAddressFromEnvironment(std::string_view name) {
  const std::string_view text = environment(std::string(name).c_str());
  if (text.empty()) return std::nullopt;
  std::string why;
  auto address = parseListenAddress(text, why);
  if (!address) throw ProgramEnd{1, std::string(name) + ": " + why};
  return address;
}

}  // namespace paragon
