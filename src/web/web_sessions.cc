#include "web/web_sessions.h"

#include <sodium.h>

#include <utility>

namespace paragon::web {
namespace {

std::string hex(const unsigned char* bytes, std::size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}

}  // namespace

WebSessions::WebSessions(Now now) : now_(std::move(now)) {}

std::string WebSessions::keyOf(std::string_view token) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return hex(digest, sizeof digest);
}

WebSessions::LoginResult WebSessions::login(const UserAccounts& accounts, std::string_view address,
                                            std::string_view user, std::string_view password) {
  const double now = now_();
  if (const auto held = heldUntil_.find(address); held != heldUntil_.end()) {
    if (now < held->second) return {Login::Held, {}, held->second - now};
    heldUntil_.erase(held);
  }
  const Account* account = accounts.check(user, password);
  if (!account) {
    auto& times = failures_[std::string(address)];
    times.push_back(now);
    while (!times.empty() && now - times.front() > kFailureWindow) times.pop_front();
    if (static_cast<int>(times.size()) >= kFailuresHeld) {
      heldUntil_[std::string(address)] = now + kHoldSeconds;
      times.clear();
    }
    return {};
  }
  failures_.erase(std::string(address));
  unsigned char random[32];
  randombytes_buf(random, sizeof random);
  std::string token = hex(random, sizeof random);
  sessions_[keyOf(token)] = {account->name, account->role, now};
  // Sessions that have run out are forgotten as new ones begin.
  std::erase_if(sessions_,
                [now](const auto& s) { return now - s.second.started > kSessionSeconds; });
  return {Login::Accepted, std::move(token), 0};
}

std::optional<Session> WebSessions::session(std::string_view token, const UserAccounts& accounts) {
  if (token.empty()) return std::nullopt;
  const auto at = sessions_.find(keyOf(token));
  if (at == sessions_.end()) return std::nullopt;
  const Account* account = accounts.find(at->second.user);
  if (!account || now_() - at->second.started > kSessionSeconds) {
    sessions_.erase(at);
    return std::nullopt;
  }
  at->second.role = account->role;
  return at->second;
}

void WebSessions::logout(std::string_view token) { sessions_.erase(keyOf(token)); }

bool WebSessions::take(PageId page, const Session& session) {
  if (session.role != Role::Control) return false;
  if (!holder_) holder_ = Holder{page, session.user};
  return holds(page);
}

void WebSessions::release(PageId page) {
  if (holds(page)) holder_.reset();
}

}  // namespace paragon::web
