#pragma once
// Who is logged in to the browser station, and who holds control of the radio. A login gives a
// session: a random token of 256 bits (in the page's cookie) that ends by logging out, after
// twelve hours, or when its user is removed or given another password or role. Five failed
// logins for one user name within a minute hold that name for a minute, whatever the address
// (the guesses of a tunnel's users all come from 127.0.0.1), and twenty from one address,
// whatever the names, hold that address. One page at a time holds control, taken by a control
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
inline constexpr int kFailuresHeld = 5;          // for one user name
inline constexpr int kAddressFailuresHeld = 20;  // from one address
inline constexpr double kFailureWindow = 60;     // seconds in which the failures hold
inline constexpr double kHoldSeconds = 60;

using Now = std::function<double()>;

struct Session {
  std::string user;
  Role role = Role::Watch;
  double started = 0;
  std::string hash{};  // the password's, as the login found it: another ends the session
};

// A page's WebSocket, as control knows it.
using PageId = std::uint64_t;

class WebSessions {
 public:
  // `log` is told when a name or an address is held and when it is let go.
  explicit WebSessions(Now now, std::function<void(const std::string&)> log = {});

  enum class Login { Accepted, Refused, Held };
  struct LoginResult {
    Login result = Login::Refused;
    std::string token;      // Accepted
    double heldFor = 0;     // Held: seconds until it may be tried again
    bool nameHeld = false;  // Held: the user name is (else the address)
  };
  // A login from `address`: held while the name or the address is held (the password is then
  // not looked at), else checked against `accounts`.
  LoginResult login(const UserAccounts& accounts, std::string_view address, std::string_view user,
                    std::string_view password);
  // The same in two steps, for a password checked on another thread meanwhile: whether the
  // name or the address is held now (the Held result), and the login's end once checked
  // (`account`: the one whose password it was, nullptr for a wrong name or password).
  std::optional<LoginResult> held(std::string_view address, std::string_view user);
  LoginResult settle(std::string_view address, std::string_view user, const Account* account);

  // The session of a token, while it lasts and its user is still in `accounts` with the role and
  // password it logged in with; nothing otherwise (and the session is ended).
  std::optional<Session> session(std::string_view token, const UserAccounts& accounts);
  void logout(std::string_view token);

  // Control. Taken by a control user's page when nobody holds it, or moved to it from another
  // page of the same user; true when it holds it then.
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
  // Failures within the window, and a hold, of one name or one address.
  struct Failures {
    std::deque<double> times;
    double heldUntil = 0;
  };
  static std::string keyOf(std::string_view token);
  // Holds that have run out are let go, and said.
  void letGoOfHolds(double now);
  // A failure counted against `key` ("user alice", "address 127.0.0.1"); true when it holds it.
  bool failed(std::map<std::string, Failures, std::less<>>& of, const std::string& key, int most,
              double now);

  Now now_;
  std::function<void(const std::string&)> log_;
  std::map<std::string, Session> sessions_;  // by the token's hash: a lookup's time tells nothing
  std::map<std::string, Failures, std::less<>> names_, addresses_;
  std::optional<Holder> holder_;
};

}  // namespace paragon::web
