#include "web/web_station.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "foundations/field_text.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/whole_file.h"
#include "radio/status_texts.h"
#include "web/form_fields.h"
#include "web/memory_edits.h"
#include "web/memory_pages.h"
#include "web/page_messages.h"
#include "web/web_assets.h"

namespace paragon::web {
namespace {

constexpr std::string_view kCookie = "paragon_session";
constexpr double kAccountsSeconds = 1;            // how often the users file is looked at
constexpr std::size_t kMostWaitingSets = 4;       // a page's sets waiting at once
constexpr std::size_t kMostPagesOfAUser = 8;      // of the station's 64
constexpr std::size_t kLoginChecks = 2;           // passwords checked at once
constexpr std::size_t kMostFileJobsWaiting = 16;  // the memory files' reads and saves

// A message of which a page behind needs only the newest: the radio's state, who holds control,
// a transfer's progress.
SocketMessage latest(std::string text, const char* key) {
  return {std::move(text), false, SocketMessage::Kind::Latest, key};
}
// Every page: its own origin only, no frame around it, no guessed types.
const std::vector<std::pair<std::string, std::string>> kPageHeaders = {
    {"Content-Security-Policy",
     "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
     "connect-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "same-origin"},  // no-referrer would make a form's Origin "null"
    {"Cache-Control", "no-store"},
};

bool loopback(const std::string& host) {
  return host.empty() || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

HttpServer::Response page(int status, std::string contentType, std::string body) {
  HttpServer::Response r{status, std::move(contentType), std::move(body)};
  r.headers = kPageHeaders;
  return r;
}

HttpServer::Response redirect(const std::string& to) {
  HttpServer::Response r = page(303, "text/plain", "");
  r.headers.emplace_back("Location", to);
  return r;
}

// The login page, with `message` in its alert (escaped: only the station's own words).
HttpServer::Response loginPage(int status, const std::string& message) {
  std::string html(findAsset("/login.html")->content);
  const std::string mark = "<p id=\"message\" role=\"alert\"></p>";
  if (const auto at = html.find(mark); at != std::string::npos)
    html.replace(at, mark.size(), "<p id=\"message\" role=\"alert\">" + message + "</p>");
  return page(status, "text/html; charset=utf-8", html);
}

// A set's answer: done (with what is known of it), or refused with the reason.
json resultMessage(long long id, bool ok, const std::string& words = "") {
  json j = {{"type", "result"}, {"id", id}, {"ok", ok}};
  if (!words.empty()) j[ok ? "note" : "error"] = words;
  return j;
}

std::string result(long long id, bool ok, const std::string& words = "") {
  return messageText(resultMessage(id, ok, words));
}

}  // namespace

struct WebStation::Page {
  std::shared_ptr<WebSocket> socket;
  std::string token;
  Session session;
};

std::optional<std::string> refusalToServe(const StationSettings& settings) {
  if (!settings.tls && !loopback(settings.address.host))
    return "the browser station listens on " + settings.address.host +
           " only with TLS: give --web-cert FILE and --web-key FILE (PARAGON_WEB_CERT, "
           "PARAGON_WEB_KEY), or serve it on 127.0.0.1 and reach it through an SSH tunnel";
  if (UserAccounts::read(settings.usersFile).accounts().empty())
    return "the browser station has no user: add one with paragon-rigd --add-user NAME "
           "[--role control|watch] (" +
           settings.usersFile.string() + ")";
  return std::nullopt;
}

WebStation::WebStation(RigService& rig, StationSettings settings, HttpServer::EventLog log, Now now)
    : rig_(rig),
      settings_(std::move(settings)),
      log_(std::move(log)),
      sessions_(now ? std::move(now) : Now([] {
                  return std::chrono::duration<double>(
                             std::chrono::steady_clock::now().time_since_epoch())
                      .count();
                }),
                [this](const std::string& line) { this->log(line); }) {
  if (const auto why = refusalToServe(settings_)) throw ProgramEnd{1, *why};
  refreshAccounts();
  workers_ = std::make_unique<StationWorkers>(kLoginChecks);
  files_ = std::make_unique<StationWorkers>(1, kMostFileJobsWaiting);
  server_ = std::make_unique<HttpServer>(
      settings_.address, 16 * 1024,
      [this](HttpServer::ConnectionId id, const HttpServer::Request& r,
             const HttpServer::Respond& respond) { onRequest(id, r, respond); },
      log_, nullptr, settings_.tls, true);
  server_->start();  // its thread sees server_ set (a login takes its poster from it)
  // The users file is watched: a user removed, or given another password or role, loses the
  // pages open at once, not at their next message.
  server_->every(kAccountsSeconds, [this] { refreshAccounts(); });
}

WebStation::~WebStation() {
  // Nothing of a page may outlive the server its socket belongs to: the sets' answers that hold
  // a page's socket go first, then the pages (no new one is taken meanwhile), then the server,
  // which takes no request after; then the workers, whose jobs in hand end and answer nobody.
  rig_.dropSetsOf(SetOwner::Server::Web);
  {
    MutexLock lock(pagesMutex_);
    closing_ = true;
    pages_.clear();
  }
  server_->stop();  // its thread ends before the pointer it reads (for a login) is let go
  server_.reset();
  workers_.reset();
  files_.reset();
}

std::string WebStation::address() const {
  return std::string(settings_.tls ? "https://" : "http://") +
         addressText(
             {settings_.address.host.empty() ? "127.0.0.1" : settings_.address.host, port()});
}

void WebStation::refreshAccounts() {
  // Each change writes a new file and renames it over the old one.
  const std::string seen = fileStamp(settings_.usersFile);
  if (seen == accountsRead_) return;
  try {
    accounts_ = UserAccounts::read(settings_.usersFile);
    accountsRead_ = seen;
  } catch (const ProgramEnd& end) {
    log(end.reason + "; the accounts read before stay");
    accountsRead_ = seen;  // said once, until the file changes again
    return;
  }
  std::vector<std::pair<PageId, std::shared_ptr<Page>>> ended;
  {
    MutexLock lock(pagesMutex_);
    for (const auto& [id, p] : pages_)
      if (!sessions_.session(p->token, accounts_)) ended.emplace_back(id, p);
  }
  if (ended.empty()) return;
  const std::string before = sessions_.holder();
  for (const auto& [id, p] : ended) {
    log("the session of " + p->session.user + " ended with the users file: its page closes");
    sessions_.pageClosed(id);
    p->socket->close();
  }
  if (sessions_.holder() != before) sendControl();
}

std::optional<Session> WebStation::sessionOf(const HttpServer::Request& r, std::string* token) {
  const std::string t = cookieValue(r.cookie, kCookie);
  if (token) *token = t;
  return sessions_.session(t, accounts_);
}

void WebStation::onRequest(HttpServer::ConnectionId, const HttpServer::Request& r,
                           const HttpServer::Respond& respond) {
  refreshAccounts();
  // A page that another site's name brought here (DNS rebinding) is no page of this station.
  if (!hostServed(r.host, settings_.address, settings_.hostNames))
    return respond(
        page(421, "text/plain",
             "this station is not served as " + r.host +
                 " (another site's name?): paragon-rigd --web-host NAME serves it so\n"));
  const std::string path = r.target.substr(0, r.target.find('?'));
  const std::string origin = (settings_.tls ? "https://" : "http://") + r.host;
  if (r.upgrade && path == "/ws") return respond(openPage(r, origin));
  // A form from another site's page is refused: browsers name the page's origin.
  if (r.method == "POST" && !r.origin.empty() && r.origin != origin)
    return respond(page(403, "text/plain", "not from this station\n"));
  if (path == "/login" && r.method == "POST") return login(r, respond);
  if (path == "/logout" && r.method == "POST") return respond(logout(r));
  if (r.method == "POST" && path.rfind("/memories/", 0) == 0) return memoryChange(r, path, respond);
  if (r.method != "GET") return respond(page(405, "text/plain", "not here\n"));
  if (path == "/login") return respond(loginPage(200, ""));
  if (path == "/memories" || path.rfind("/memories/", 0) == 0) return memories(r, path, respond);
  if (path == "/" || path == "/index.html") {
    if (!sessionOf(r)) return respond(redirect("/login"));
    return respond(
        page(200, "text/html; charset=utf-8", std::string(findAsset("/panel.html")->content)));
  }
  // The pages are served behind their paths, which look at the session; the rest as they are.
  if (const Asset* a = findAsset(path); a && path != "/panel.html" && path != "/memories.html")
    return respond(page(200, std::string(a->contentType), std::string(a->content)));
  respond(page(404, "text/plain", "no such page\n"));
}

HttpServer::Response WebStation::openPage(const HttpServer::Request& r, const std::string& origin) {
  std::string token;
  const auto session = sessionOf(r, &token);
  // A socket from another site's page, or none named, is refused.
  if (r.origin != origin) return page(403, "text/plain", "not from this station\n");
  if (!session) return page(401, "text/plain", "log in first\n");
  // One account cannot take every place of the station.
  {
    MutexLock lock(pagesMutex_);
    const auto open = std::count_if(pages_.begin(), pages_.end(), [&session](const auto& p) {
      return p.second->session.user == session->user;
    });
    if (static_cast<std::size_t>(open) >= kMostPagesOfAUser)
      return page(429, "text/plain",
                  std::to_string(kMostPagesOfAUser) + " pages of " + session->user +
                      " are open already: close one\n");
  }
  const PageId id = ++lastPage_;
  auto events = std::make_shared<SocketEvents>();
  events->opened = [this, id, token, s = *session](const std::shared_ptr<WebSocket>& socket) {
    std::string state, job;
    {
      MutexLock lock(pagesMutex_);
      if (closing_) return;
      pages_[id] = std::make_shared<Page>(Page{socket, token, s});
      state = lastState_;
      job = lastJob_;
    }
    socket->send(helloMessage(s.user, std::string(roleName(s.role))));
    socket->send(state.empty() ? stateMessage(rig_.view(), settings_.callSign) : state);
    if (!job.empty()) socket->send(job);
    sendControl();
  };
  events->message = [this, id](std::string_view text) { onMessage(id, text); };
  events->closed = [this, id] { onClosed(id); };
  HttpServer::Response accept;
  accept.upgrade = events;
  return accept;
}

void WebStation::login(const HttpServer::Request& r, const HttpServer::Respond& respond) {
  std::string user = formField(r.body, "user"), password = formField(r.body, "password");
  if (const auto held = sessions_.held(r.peerHost, user))
    return respond(loggedIn(*held, user, r.peerHost));
  // Argon2id takes its time and memory on a worker: no page waits for a login meanwhile, and
  // logins beyond what the workers check at once are told to come again.
  const bool taken = workers_->tryRun([this, user, password = std::move(password),
                                       hash = accounts_.hashToCheck(user), from = r.peerHost,
                                       respond, post = server_->poster()] {
    const bool matches = UserAccounts::passwordMatches(hash, password);
    // Settled on the server's thread, which owns the sessions; nowhere once it has stopped.
    post([this, user, matches, hash, from, respond] {
      const Account* account = matches ? accounts_.find(user) : nullptr;
      if (account && account->hash != hash) account = nullptr;  // changed while it was checked
      respond(loggedIn(sessions_.settle(from, user, account), user, from));
    });
  });
  if (taken) return;
  HttpServer::Response busy = loginPage(429, "Logins are being checked: try again in a second.");
  busy.headers.emplace_back("Retry-After", "1");
  respond(busy);
}

HttpServer::Response WebStation::loggedIn(const WebSessions::LoginResult& login,
                                          const std::string& user, const std::string& from) {
  if (login.result == WebSessions::Login::Held)
    return loginPage(429, std::string("Too many failed logins ") +
                              (login.nameHeld ? "for this user" : "from this address") +
                              ": try again in " +
                              std::to_string(static_cast<int>(std::ceil(login.heldFor))) + " s.");
  if (login.result == WebSessions::Login::Refused) {
    std::string why;
    log("login refused from " + from + " (user " +
        (validUserName(user, why) ? user : std::string("?")) + ")");
    return loginPage(401, "Wrong user or password.");
  }
  log("login: " + user + " from " + from);
  HttpServer::Response r303 = redirect("/");
  r303.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=" + login.token +
                                              "; Path=/; HttpOnly; SameSite=Strict" +
                                              (settings_.tls ? "; Secure" : ""));
  return r303;
}

// The session ends, and its pages close (which lets go of the control one of them held).
HttpServer::Response WebStation::logout(const HttpServer::Request& r) {
  std::string token;
  sessionOf(r, &token);
  sessions_.logout(token);
  std::vector<std::shared_ptr<WebSocket>> closing;
  {
    MutexLock lock(pagesMutex_);
    for (const auto& [id, p] : pages_)
      if (p->token == token) closing.push_back(p->socket);
  }
  for (const auto& s : closing) s->close();
  HttpServer::Response r303 = redirect("/login");
  r303.headers.emplace_back(
      "Set-Cookie", std::string(kCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict");
  return r303;
}

void WebStation::onFilesWorker(const HttpServer::Respond& respond,
                               std::function<HttpServer::Response()> work) {
  const bool taken = files_->tryRun([respond, work = std::move(work)] {
    try {
      respond(work());
    } catch (const Fault& f) {
      respond(page(422, "text/plain", std::string(f.what()) + "\n"));
    } catch (const std::exception& e) {
      respond(page(500, "text/plain", std::string(e.what()) + "\n"));
    }
  });
  if (!taken) {
    HttpServer::Response busy =
        page(503, "text/plain", "the memory files are busy: try again in a second\n");
    busy.headers.emplace_back("Retry-After", "1");
    respond(busy);
  }
}

void WebStation::memories(const HttpServer::Request& r, const std::string& path,
                          const HttpServer::Respond& respond) {
  std::string token;
  const auto session = sessionOf(r, &token);
  if (!session) return respond(redirect("/login"));
  if (path == "/memories")
    return respond(
        page(200, "text/html; charset=utf-8", std::string(findAsset("/memories.html")->content)));
  // The page is told the user's role, to offer only what the station will take.
  const std::string role(roleName(session->role));
  const std::filesystem::path dir = settings_.memoriesDir;
  if (path == "/memories/snapshots")
    return onFilesWorker(respond,
                         [dir] { return page(200, "application/json", snapshotsListing(dir)); });
  if (path == "/memories/files")
    return onFilesWorker(respond, [dir, role] {
      return page(200, "application/json",
                  messageText({{"role", role}, {"files", json::parse(memoryFilesListing(dir))}}));
    });
  const std::string query = r.target.find('?') == std::string::npos
                                ? std::string()
                                : r.target.substr(r.target.find('?') + 1);
  const std::string name = formField(query, "name");
  std::string why;
  const auto file = memoryFilePath(dir, name, why);
  if (!file) return respond(page(400, "text/plain", why + "\n"));
  // A file a page holds has the programs' lock on it: the page's own is not read-only for it,
  // and another sees whose page holds it. The holds are this thread's: looked at here.
  const auto at = holds_.find(name);
  const bool ownHold = at != holds_.end() && at->second.token == token;
  const std::string heldWords = at != holds_.end() && !ownHold ? heldElsewhere(name, token, 0) : "";
  const bool csv = formField(query, "as") == "csv";
  onFilesWorker(respond, [file = *file, name, path, role, ownHold, heldWords, csv] {
    std::error_code e;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, e)))
      return page(404, "text/plain", "no file " + name + "\n");
    if (path == "/memories/file") {
      json grid = json::parse(memoryGrid(file));
      grid["role"] = role;
      if (ownHold) grid.erase("readOnly");
      if (!heldWords.empty()) grid["readOnly"] = heldWords;
      return page(200, "application/json", messageText(grid));
    }
    if (path != "/memories/download") return page(404, "text/plain", "no such page\n");
    HttpServer::Response download;
    if (csv) {
      std::string refused;
      const auto text = memoryCsv(file, refused);
      if (!text) return page(409, "text/plain", "not exported as CSV: " + refused + "\n");
      download = page(200, "text/csv; charset=windows-1252", *text);
    } else {
      download = page(200, "application/octet-stream", memoryFileBytes(file));
    }
    const std::string stem = name.substr(0, name.find('.'));
    download.headers.emplace_back("Content-Disposition",
                                  "attachment; filename=\"" + (csv ? stem + ".csv" : name) + "\"");
    return download;
  });
}

void WebStation::memoryChange(const HttpServer::Request& r, const std::string& path,
                              const HttpServer::Respond& respond) {
  const auto answer = [](int status, const json& body) {
    return page(status, "application/json", messageText(body));
  };
  std::string token;
  const auto session = sessionOf(r, &token);
  if (!session) return respond(answer(401, {{"error", "log in first"}}));
  if (path == "/memories/import")
    return respond(page(200, "application/json", importedGrid(r.body)));
  if (path == "/memories/check") {
    const json m = pageJson(r.body);
    const CellCheck c = checkCell(textField(m, "field"), textField(m, "text"));
    return respond(c.ok() ? answer(200, {{"value", c.value}}) : answer(200, {{"error", c.reason}}));
  }
  if (path != "/memories/save") return respond(answer(404, {{"error", "no such page"}}));
  // The server refuses what the page should not have offered.
  if (session->role != Role::Control)
    return respond(answer(403, {{"error", "a watcher cannot change the memory files"}}));
  const std::string file = textField(pageJson(r.body), "name");
  if (const std::string held = heldElsewhere(file, token, 0); !held.empty())
    return respond(answer(409, {{"error", held + "; the file is as it was"}}));
  // The page's own hold goes with the save (kept alive for it, should the page close meanwhile).
  const auto at = holds_.find(file);
  std::shared_ptr<MemoryStore> store = at != holds_.end() ? at->second.store : nullptr;
  onFilesWorker(respond,
                [this, dir = settings_.memoriesDir, body = r.body, store, user = session->user] {
                  const GridSaved saved = saveMemoryGrid(dir, body, store.get());
                  if (saved.status == 200)
                    log(user + " saved " + json::parse(saved.body)["saved"].get<std::string>());
                  return page(saved.status, "application/json", saved.body);
                });
}

void WebStation::onMessage(PageId id, std::string_view text) {
  refreshAccounts();
  std::shared_ptr<Page> p;
  {
    MutexLock lock(pagesMutex_);
    if (const auto at = pages_.find(id); at != pages_.end()) p = at->second;
  }
  if (!p) return;
  // A session that ended (logged out elsewhere, run out, its user removed) closes its pages.
  const auto session = sessions_.session(p->token, accounts_);
  if (!session) return p->socket->close();
  p->session = *session;
  const json m = pageJson(text);
  if (m.is_discarded() || !m.is_object()) return;
  const std::string type = textField(m, "type");
  if (type == "take") {
    sessions_.take(id, *session);
    return sendControl();
  }
  if (type == "release") {
    sessions_.release(id);
    return sendControl();
  }
  if (type == "open") return holdFile(id, *session, p->token, p->socket, textField(m, "file"));
  if (type == "set") return onSet(id, *session, p->socket, m);
  if (type == "job" || type == "stop") return onJob(id, *session, p->socket, m);
}

void WebStation::onSet(PageId id, const Session& session, const std::shared_ptr<WebSocket>& socket,
                       const json& m) {
  const long long request = numberField(m, "id");
  if (const std::string why = controlRefusal(id, session, "a watcher cannot tune the radio");
      !why.empty())
    return socket->send(result(request, false, why));
  std::string why;
  json asked = m;
  if (textField(m, "what") == "clock") {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    asked["hour"] = utc.tm_hour;
    asked["minute"] = utc.tm_min;
  }
  const auto set = pageSet(asked, rig_.view(), why);
  if (!set) return socket->send(result(request, false, why));
  // A=B is sent and nothing more is known: no dump shows the VFO not in use.
  const std::string note =
      set->kind == SetKind::Equalize ? "sent; the radio shows only the VFO in use" : "";
  const auto answer = [socket, request, note](int code) {
    if (code == kSetReplaced) {
      json j = resultMessage(request, false, "a newer set took its place before it was sent");
      j["replaced"] = true;
      return socket->send(messageText(j));
    }
    if (code == kSetTooMany)
      return socket->send(result(request, false,
                                 std::to_string(kMostWaitingSets) +
                                     " sets of this page wait already: wait for their answers"));
    socket->send(code == kSetDone ? result(request, true, note)
                                  : result(request, false, setFailureText(code)));
  };
  // A page's sets are bounded: a newer one of a kind takes the place of an older one not yet
  // begun, and no more than a few wait at once.
  if (const auto refused =
          rig_.submitSet({SetOwner::Server::Web, id}, *set, answer, kMostWaitingSets))
    answer(*refused);
}

void WebStation::onJob(PageId id, const Session& session, const std::shared_ptr<WebSocket>& socket,
                       const json& m) {
  const long long request = numberField(m, "id");
  if (const std::string why =
          controlRefusal(id, session, "a watcher cannot change the radio's memories");
      !why.empty())
    return socket->send(result(request, false, why));
  MutexLock lock(pagesMutex_);
  if (textField(m, "type") == "stop") {
    if (!job_) return socket->send(result(request, false, "no transfer runs"));
    job_->stop = true;
    return socket->send(result(request, true, "stops after the channel or record in hand"));
  }
  const auto kind = jobKindNamed(textField(m, "kind"));
  if (!kind) return socket->send(result(request, false, "no such transfer"));
  if (job_) return socket->send(result(request, false, "another transfer runs; wait for its end"));
  auto order = std::make_shared<JobOrder>();
  order->kind = *kind;
  order->file = *kind == JobKind::Erase ? "" : textField(m, "file");
  order->by = session.user;
  order->eraseFree = *kind == JobKind::Restore && flagField(m, "eraseFree");
  if (const auto why = jobRefusal(settings_.memoriesDir, *order))
    return socket->send(result(request, false, *why));
  if (const std::string held = heldElsewhere(order->file, "", id); !held.empty())
    return socket->send(result(request, false, held));
  // The file the asking page holds is the job's now; the page holds it again at the job's end.
  letGo(id);
  const auto refused = rig_.submitJob([this, order](RadioSession& s) {
    runMemoryJob(s, *order, [this](const json& news) { tellJob(news); });
  });
  if (refused) return socket->send(result(request, false, *refused));
  job_ = order;
  log(session.user + " asked for the " + std::string(jobKindName(*kind)) +
      (order->file.empty() ? "" : " of " + order->file));
  socket->send(result(request, true, ""));
}

void WebStation::tellJob(const json& news) {
  const std::string text = messageText(news);
  const bool ended = textField(news, "state") != "running";
  MutexLock lock(pagesMutex_);
  lastJob_ = ended ? "" : text;
  if (ended) job_.reset();
  // A transfer's progress is a view (a page behind is sent the newest); its end is a word.
  for (const auto& [id, p] : pages_)
    p->socket->send(ended ? SocketMessage{text} : latest(text, "job"));
}

// The server refuses what the page should not have offered: a watcher's, or a page's that does
// not hold control.
std::string WebStation::controlRefusal(PageId id, const Session& session,
                                       const char* watcherWords) const {
  if (session.role != Role::Control) return watcherWords;
  return sessions_.holds(id) ? "" : "take control first";
}

std::string WebStation::heldElsewhere(const std::string& file, const std::string& token,
                                      PageId page) const {
  const auto at = holds_.find(file);
  if (at == holds_.end() || (page ? at->second.page == page : at->second.token == token)) return "";
  return file + " is open in a page of " + at->second.user;
}

// A page has opened a file for editing (or none, with an empty name): it holds it until it
// opens another or closes. A file another page holds is answered read-only, with the reason.
void WebStation::holdFile(PageId page, const Session& session, const std::string& token,
                          const std::shared_ptr<WebSocket>& socket, const std::string& file) {
  letGo(page);
  std::string why;
  if (file.empty() || session.role != Role::Control ||
      !memoryFilePath(settings_.memoriesDir, file, why) ||
      !isRegularFile(settings_.memoriesDir / file) || isLink(settings_.memoriesDir / file))
    return;
  std::string held = heldElsewhere(file, token, page);
  if (held.empty()) {
    // The programs' own open: the lock that TORVEK and VELTRAN see, refused while one of them
    // (or another program) has the file open.
    auto store = std::make_shared<MemoryStore>(settings_.memoriesDir);
    try {
      openMemoryFile(*store, padRight(file, kFileNameWidth));
      holds_[file] = {page, token, session.user, std::move(store)};
    } catch (const Fault& f) {
      held = isFileRefusal(f) && !f.hint().empty() ? f.hint() : f.what();
    }
  }
  socket->send(messageText({{"type", "opened"}, {"file", file}, {"readOnly", held}}));
}

void WebStation::letGo(PageId page) {
  std::erase_if(holds_, [page](const auto& h) { return h.second.page == page; });
}

void WebStation::onClosed(PageId id) {
  letGo(id);
  {
    MutexLock lock(pagesMutex_);
    pages_.erase(id);
  }
  rig_.dropSetsOf({SetOwner::Server::Web, id});
  const std::string before = sessions_.holder();
  sessions_.pageClosed(id);
  if (sessions_.holder() != before) sendControl();
}

void WebStation::sendControl() {
  MutexLock lock(pagesMutex_);
  for (const auto& [id, p] : pages_)
    p->socket->send(latest(
        messageText(json{
            {"type", "control"}, {"holder", sessions_.holder()}, {"you", sessions_.holds(id)}}),
        "control"));
}

void WebStation::show(const RadioView& view) {
  const std::string state = stateMessage(view, settings_.callSign);
  MutexLock lock(pagesMutex_);
  lastState_ = state;
  for (const auto& [id, p] : pages_) p->socket->send(latest(state, "state"));
}

}  // namespace paragon::web
