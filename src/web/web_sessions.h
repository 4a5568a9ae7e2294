#pragma once
// Who is logged in to the browser station, and who holds control of the radio. A login gives a
// session: a random token of 256 bits (in the page's cookie) that ends by logging out, after
// twelve hours, or when its user is removed. Five failed logins from one address within a
// minute hold that address for a minute. One page at a time holds control, taken by a control
// user when nobody holds it, and let go when released, when its session ends, or when the page
// closes.
//
// Threads: the web server's thread only; `now` is a monotonic clock in seconds.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "web/user_accounts.h"

namespace paragon::web {

inline constexpr double kSessionSeconds = 12 * 60 * 60;
inline constexpr int kFailuresHeld = 5;
inline constexpr double kFailureWindow = 60;  // seconds in which five failures hold
inline constexpr double kHoldSeconds = 60;

using Now = std::function<double()>;

struct Session {
  std::string user;
  Role role = Role::Watch;
  double started = 0;
};

// A page's WebSocket, as control knows it.
using PageId = std::uint64_t;

class WebSessions {
 public:
  explicit WebSessions(Now now);

  enum class Login { Accepted, Refused, Held };
  struct LoginResult {
    Login result = Login::Refused;
    std::string token;   // Accepted
    double heldFor = 0;  // Held: seconds until the address may try again
  };
  // A login from `address`: held while the address is held, else checked against `accounts`.
  LoginResult login(const UserAccounts& accounts, std::string_view address, std::string_view user,
                    std::string_view password);

  // The session of a token, while it lasts and its user is still in `accounts` (with the role
  // the file gives now); nothing otherwise.
  std::optional<Session> session(std::string_view token, const UserAccounts& accounts);
  void logout(std::string_view token);

  // Control. Taken by a control user's page when nobody holds it; true when it holds it then.
  bool take(PageId page, const Session& session);
  void release(PageId page);
  // The page closed, or its session ended: what it held is let go.
  void pageClosed(PageId page) { release(page); }
  bool holds(PageId page) const { return holder_ && holder_->page == page; }
  // Who holds control: the user's name, empty when nobody does.
  std::string holder() const { return holder_ ? holder_->user : std::string(); }

 private:
  struct Holder {
    PageId page;
    std::string user;
  };
  static std::string keyOf(std::string_view token);

  Now now_;
  std::map<std::string, Session> sessions_;  // by the token's hash: a lookup's time tells nothing
  std::map<std::string, std::deque<double>, std::less<>> failures_;  // by address
  std::map<std::string, double, std::less<>> heldUntil_;
  std::optional<Holder> holder_;
};

}  // namespace paragon::web
