#include "web/station_logins.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "platform/program_end.h"
#include "platform/whole_file.h"
#include "web/form_fields.h"
#include "web/station_answers.h"

namespace paragon::web {
namespace {

constexpr std::string_view kCookie = "paragon_session";
constexpr std::size_t kLoginChecks = 2;  // passwords checked at once

Now steadyNow() {
  return [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

}  // namespace

StationLogins::StationLogins(std::filesystem::path usersFile, bool tls, Now now, Log log)
    : usersFile_(std::move(usersFile)),
      tls_(tls),
      log_(std::move(log)),
      sessions_(now ? std::move(now) : steadyNow(),
                [this](const std::string& line) {
                  if (log_) log_(line);
                }),
      checks_(std::make_unique<StationWorkers>(kLoginChecks)) {
  refresh();
}

bool StationLogins::refresh() {
  // Each change writes a new file and renames it over the old one.
  const std::string seen = fileStamp(usersFile_);
  if (seen == accountsRead_) return false;
  try {
    accounts_ = UserAccounts::read(usersFile_);
    accountsRead_ = seen;
  } catch (const ProgramEnd& end) {
    if (log_) log_(end.reason + "; the accounts read before stay");
    accountsRead_ = seen;  // said once, until the file changes again
    return false;
  }
  return true;
}

std::optional<Session> StationLogins::session(const std::string& token) {
  return sessions_.session(token, accounts_);
}

std::optional<Session> StationLogins::sessionOf(const HttpServer::Request& r, std::string* token) {
  const std::string t = cookieValue(r.cookie, kCookie);
  if (token) *token = t;
  return session(t);
}

void StationLogins::login(const HttpServer::Request& r, const HttpServer::Respond& respond,
                          const HttpServer::Post& post) {
  std::string user = formField(r.body, "user"), password = formField(r.body, "password");
  if (const auto held = sessions_.held(r.peerHost, user))
    return respond(loggedIn(*held, user, r.peerHost));
  // No page waits for a login meanwhile, and logins beyond what the workers check at once are
  // told to come again.
  const bool taken = checks_ && checks_->tryRun([this, user, password = std::move(password),
                                                 hash = accounts_.hashToCheck(user),
                                                 from = r.peerHost, respond, post] {
    const bool matches = UserAccounts::passwordMatches(hash, password);
    // Settled on the server's thread, which owns the sessions; nowhere once it has stopped.
    post([this, user, matches, hash, from, respond] {
      const Account* account = matches ? accounts_.find(user) : nullptr;
      if (account && account->hash != hash) account = nullptr;  // changed while it was checked
      respond(loggedIn(sessions_.settle(from, user, account), user, from));
    });
  });
  if (!taken)
    respond(comeAgain(loginPage(429, "Logins are being checked: try again in a second.")));
}

HttpServer::Response StationLogins::loggedIn(const WebSessions::LoginResult& login,
                                             const std::string& user, const std::string& from) {
  if (login.result == WebSessions::Login::Held)
    return loginPage(429, std::string("Too many failed logins ") +
                              (login.nameHeld ? "for this user" : "from this address") +
                              ": try again in " +
                              std::to_string(static_cast<int>(std::ceil(login.heldFor))) + " s.");
  if (login.result == WebSessions::Login::Refused) {
    std::string why;
    if (log_)
      log_("login refused from " + from + " (user " +
           (validUserName(user, why) ? user : std::string("?")) + ")");
    return loginPage(401, "Wrong user or password.");
  }
  if (log_) log_("login: " + user + " from " + from);
  HttpServer::Response r303 = redirect("/");
  r303.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=" + login.token +
                                              "; Path=/; HttpOnly; SameSite=Strict" +
                                              (tls_ ? "; Secure" : ""));
  return r303;
}

HttpServer::Response StationLogins::logout(const HttpServer::Request& r, std::string& token) {
  sessionOf(r, &token);
  sessions_.logout(token);
  HttpServer::Response r303 = redirect("/login");
  r303.headers.emplace_back(
      "Set-Cookie", std::string(kCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict");
  return r303;
}

}  // namespace paragon::web
