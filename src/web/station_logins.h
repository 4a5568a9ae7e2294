#pragma once
// The station's logins and sessions: the accounts as the users file last read, the password
// checked on workers beside the HTTP thread (Argon2id takes its time and memory), the session
// cookie, the holds on failed logins, and who holds control.
//
// Threads: the HTTP server's thread, but for the checks on the workers, whose answers come back
// through the server's poster.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/http_server.h"
#include "web/station_workers.h"
#include "web/user_accounts.h"
#include "web/web_sessions.h"

namespace paragon::web {

class StationLogins {
 public:
  using Log = std::function<void(const std::string&)>;
  StationLogins(std::filesystem::path usersFile, bool tls, Now now, Log log);

  // The users file read again when it has changed since; true when it was (sessions may have
  // ended with it: a user removed, given another password or role).
  bool refresh();
  std::optional<Session> session(const std::string& token);
  // The session of a request's cookie, and its token when asked.
  std::optional<Session> sessionOf(const HttpServer::Request& r, std::string* token = nullptr);
  // A login form: its password checked on a worker and answered through `post`; beyond the
  // checks in hand, answered at once to come again.
  void login(const HttpServer::Request& r, const HttpServer::Respond& respond,
             const HttpServer::Post& post);
  // The request's session ends (its token given, for its pages to close).
  HttpServer::Response logout(const HttpServer::Request& r, std::string& token);
  WebSessions& sessions() { return sessions_; }
  // The checks in hand end and answer nobody; no login is taken after.
  void stopChecks() { checks_.reset(); }

 private:
  HttpServer::Response loggedIn(const WebSessions::LoginResult& login, const std::string& user,
                                const std::string& from);
  std::filesystem::path usersFile_;
  bool tls_;
  Log log_;
  UserAccounts accounts_;
  std::string accountsRead_;  // the file's identity and time when it was read
  WebSessions sessions_;
  std::unique_ptr<StationWorkers> checks_;
};

}  // namespace paragon::web
