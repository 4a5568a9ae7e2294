#include "network/dx_spots.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace paragon {
namespace {

constexpr long long kLowestHz = 100'000;
constexpr long long kHighestHz = 29'999'990;
constexpr std::size_t kLongestComment = 80;

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    if (at > start) out.push_back(line.substr(start, at - start));
  }
  return out;
}

// The text between two words of `line`, its blanks at either end taken off.
std::string between(std::string_view line, std::string_view after, std::string_view before) {
  const auto from = static_cast<std::size_t>(after.data() + after.size() - line.data());
  const auto to =
      before.empty() ? line.size() : static_cast<std::size_t>(before.data() - line.data());
  std::string_view t = to > from ? line.substr(from, to - from) : std::string_view{};
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return std::string(t.substr(0, kLongestComment));
}

// kHz as the nodes write them ("14029.0", "7010"): hertz within the radio's range, or none.
std::optional<long long> spotHz(std::string_view khz) {
  if (khz.empty() || khz.size() > 12) return std::nullopt;
  int points = 0;
  for (const char c : khz) {
    if (c == '.')
      ++points;
    else if (!std::isdigit(static_cast<unsigned char>(c)))
      return std::nullopt;
  }
  if (points > 1 || khz.front() == '.') return std::nullopt;
  const double value = std::strtod(std::string(khz).c_str(), nullptr);
  const auto hz = static_cast<long long>(std::llround(value * 1000));
  if (hz < kLowestHz || hz > kHighestHz) return std::nullopt;
  return hz;
}

bool isCall(std::string_view c) {
  if (c.size() < 3 || c.size() > 15) return false;
  bool letter = false, digit = false;
  for (const char ch : c) {
    if (std::isupper(static_cast<unsigned char>(ch)))
      letter = true;
    else if (std::isdigit(static_cast<unsigned char>(ch)))
      digit = true;
    else if (ch != '/')
      return false;
  }
  return letter && digit;
}

bool isSpotter(std::string_view c) {
  if (c.empty() || c.size() > 20) return false;
  return std::all_of(c.begin(), c.end(), [](char ch) {
    return std::isupper(static_cast<unsigned char>(ch)) ||
           std::isdigit(static_cast<unsigned char>(ch)) || ch == '/' || ch == '-' || ch == '#';
  });
}

bool isTime(std::string_view t) {
  return t.size() == 5 && t[4] == 'Z' && std::all_of(t.begin(), t.begin() + 4, [](char c) {
           return std::isdigit(static_cast<unsigned char>(c));
         });
}

// "5-Jan-2027", as sh/dx dates its spots.
bool isDate(std::string_view d) {
  const auto dash = d.find('-');
  return dash != std::string_view::npos && dash >= 1 && dash <= 2 && d.size() == dash + 9 &&
         d[dash + 4] == '-';
}

std::optional<DxSpot> spotOf(std::string_view khz, std::string_view call, std::string spotter,
                             std::string comment, std::string_view time) {
  const auto hz = spotHz(khz);
  std::string upperCall(call);
  for (char& c : upperCall) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!hz || !isCall(upperCall) || !isSpotter(spotter)) return std::nullopt;
  return DxSpot{*hz, upperCall, std::move(spotter), std::move(comment), std::string(time), 0};
}

}  // namespace

std::optional<DxSpot> readSpotLine(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const std::vector<std::string_view> w = words(line);
  if (w.size() >= 4 && (w[0] == "DX" || w[0] == "dx") && (w[1] == "de" || w[1] == "DE")) {
    // DX de SPOTTER: KHZ CALL comment... HHMMZ [locator]
    std::string_view spotter = w[2];
    if (spotter.empty() || spotter.back() != ':') return std::nullopt;
    spotter.remove_suffix(1);
    if (w.size() < 5) return std::nullopt;
    std::string_view time;
    std::size_t end = w.size();
    for (std::size_t i = w.size(); i-- > 5;)
      if (isTime(w[i])) {
        time = w[i];
        end = i;
        break;
      }
    return spotOf(w[3], w[4], std::string(spotter),
                  between(line, w[4], end < w.size() ? w[end] : std::string_view{}), time);
  }
  // sh/dx: KHZ CALL DATE HHMMZ comment... <SPOTTER>
  if (w.size() >= 5 && isDate(w[2]) && isTime(w[3]) && w.back().size() > 2 &&
      w.back().front() == '<' && w.back().back() == '>') {
    const std::string_view spotter = w.back().substr(1, w.back().size() - 2);
    return spotOf(w[0], w[1], std::string(spotter),
                  w.size() > 5 ? between(line, w[3], w.back()) : "", w[3]);
  }
  return std::nullopt;
}

std::vector<std::string> NodeText::feed(std::string_view bytes, std::string& replies) {
  constexpr unsigned char kIac = 255, kWill = 251, kWont = 252, kDo = 253, kDont = 254, kSb = 250,
                          kSe = 240;
  std::vector<std::string> lines;
  const auto keep = [&](char c) {
    if (dropping_) return;
    if (line_.size() >= kLongestLine) {
      dropping_ = true;
      line_.clear();
      return;
    }
    line_ += c;
  };
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::Text:
        if (b == kIac)
          state_ = State::Iac;
        else if (b == 0x1B)
          state_ = State::Escape;
        else if (b == '\n') {
          if (dropping_)
            ++tooLong_;
          else
            lines.push_back(line_);
          line_.clear();
          dropping_ = false;
        } else if (b == '\t')
          keep(' ');
        else if (b >= 0x20 && b != 0x7F)
          keep(ch);
        break;  // CR, BEL and the other control bytes are no text
      case State::Iac:
        if (b == kIac) {
          keep(ch);
          state_ = State::Text;
        } else if (b >= kWill && b <= kDont) {
          command_ = b;
          state_ = State::Option;
        } else {
          state_ = b == kSb ? State::Sub : State::Text;
        }
        break;
      case State::Option:
        // Nothing is offered nor taken: a DO is answered WONT, a WILL DONT.
        if (command_ == kDo || command_ == kWill)
          replies += std::string{static_cast<char>(kIac),
                                 static_cast<char>(command_ == kDo ? kWont : kDont), ch};
        state_ = State::Text;
        break;
      case State::Sub:
        if (b == kIac) state_ = State::SubIac;
        break;
      case State::SubIac: state_ = b == kSe ? State::Text : State::Sub; break;
      case State::Escape: state_ = b == '[' ? State::Csi : State::Text; break;
      case State::Csi:
        if (b >= 0x40 && b <= 0x7E) state_ = State::Text;
        break;
    }
  }
  return lines;
}

bool asksForCall(std::string_view text) {
  std::string t(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!t.empty() && (t.back() == ' ' || t.back() == '>')) t.pop_back();
  if (t.empty() || (t.back() != ':' && t.back() != '?')) return false;
  return t.find("login") != std::string::npos || t.find("call") != std::string::npos;
}

bool SpotBook::add(DxSpot spot) {
  const auto same = std::find_if(spots_.begin(), spots_.end(), [&](const DxSpot& s) {
    return s.call == spot.call && s.hz / 100 == spot.hz / 100;
  });
  const bool fresh = same == spots_.end();
  if (!fresh) spots_.erase(same);
  forgetOlderThan(spot.receivedMs - kKeptSeconds * 1000);
  spots_.push_front(std::move(spot));
  while (spots_.size() > kMostSpots) spots_.pop_back();
  return fresh;
}

std::vector<DxSpot> SpotBook::current(double nowMs) {
  forgetOlderThan(nowMs - kKeptSeconds * 1000);
  return {spots_.begin(), spots_.end()};
}

void SpotBook::forgetOlderThan(double ms) {
  while (!spots_.empty() && spots_.back().receivedMs < ms) spots_.pop_back();
}

}  // namespace paragon
