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

WebSessions::WebSessions(Now now, std::function<void(const std::string&)> log)
    : now_(std::move(now)), log_(std::move(log)) {}

std::string WebSessions::keyOf(std::string_view token) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return hex(digest, sizeof digest);
}

void WebSessions::letGoOfHolds(double now) {
  for (auto* of : {&names_, &addresses_})
    std::erase_if(*of, [&](const auto& f) {
      const bool held = f.second.heldUntil > 0;
      if (held && now >= f.second.heldUntil && log_)
        log_("logins for " + f.first + " are taken again");
      if (held && now >= f.second.heldUntil) return true;
      return !held && (f.second.times.empty() || now - f.second.times.back() > kFailureWindow);
    });
}

bool WebSessions::failed(std::map<std::string, Failures, std::less<>>& of, const std::string& key,
                         int most, double now) {
  Failures& f = of[key];
  f.times.push_back(now);
  while (!f.times.empty() && now - f.times.front() > kFailureWindow) f.times.pop_front();
  if (static_cast<int>(f.times.size()) < most) return false;
  f.heldUntil = now + kHoldSeconds;
  f.times.clear();
  if (log_)
    log_("logins for " + key + " held for " + std::to_string(static_cast<int>(kHoldSeconds)) +
         " s after " + std::to_string(most) + " failures within a minute");
  return true;
}

WebSessions::LoginResult WebSessions::login(const UserAccounts& accounts, std::string_view address,
                                            std::string_view user, std::string_view password) {
  if (const auto h = held(address, user)) return *h;
  return settle(address, user, accounts.check(user, password));
}

std::optional<WebSessions::LoginResult> WebSessions::held(std::string_view address,
                                                          std::string_view user) {
  const double now = now_();
  letGoOfHolds(now);
  const std::string name = "user " + std::string(user), from = "address " + std::string(address);
  // A held name is told so whether or not such a user exists.
  if (const auto h = names_.find(name); h != names_.end() && h->second.heldUntil > now)
    return LoginResult{Login::Held, {}, h->second.heldUntil - now, true};
  if (const auto h = addresses_.find(from); h != addresses_.end() && h->second.heldUntil > now)
    return LoginResult{Login::Held, {}, h->second.heldUntil - now, false};
  return std::nullopt;
}

WebSessions::LoginResult WebSessions::settle(std::string_view address, std::string_view user,
                                             const Account* account) {
  const double now = now_();
  const std::string name = "user " + std::string(user), from = "address " + std::string(address);
  if (!account) {
    // Both are counted: the name's hold does not spare the address its count.
    failed(names_, name, kFailuresHeld, now);
    failed(addresses_, from, kAddressFailuresHeld, now);
    return {};
  }
  names_.erase(name);
  unsigned char random[32];
  randombytes_buf(random, sizeof random);
  std::string token = hex(random, sizeof random);
  sessions_[keyOf(token)] = {account->name, account->role, now, account->hash};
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
  if (!account || account->hash != at->second.hash || account->role != at->second.role ||
      now_() - at->second.started > kSessionSeconds) {
    sessions_.erase(at);
    return std::nullopt;
  }
  return at->second;
}

void WebSessions::logout(std::string_view token) { sessions_.erase(keyOf(token)); }

bool WebSessions::take(PageId page, const Session& session) {
  if (session.role != Role::Control) return false;
  if (!holder_ || holder_->user == session.user) holder_ = Holder{page, session.user};
  return holds(page);
}

void WebSessions::release(PageId page) {
  if (holds(page)) holder_.reset();
}

}  // namespace paragon::web
