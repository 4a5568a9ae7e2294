#include "web/web_station.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/program_end.h"
#include "web/station_answers.h"
#include "web/web_assets.h"

namespace paragon::web {
namespace {

constexpr double kAccountsSeconds = 1;        // how often the users file is looked at
constexpr std::size_t kMostWaitingSets = 4;   // a page's sets waiting at once
constexpr std::size_t kMostPagesOfAUser = 8;  // of the station's 64

}  // namespace

std::optional<std::string> refusalToServe(const StationSettings& settings) {
  if (!settings.tls && !settings.address.host.empty() && !isLoopbackHost(settings.address.host))
    return "the browser station listens on " + settings.address.host +
           " only with TLS: give --web-cert FILE and --web-key FILE (PARAGON_WEB_CERT, "
           "PARAGON_WEB_KEY), or serve it on 127.0.0.1 and reach it through an SSH tunnel";
  if (UserAccounts::read(settings.usersFile).accounts().empty())
    return "the browser station has no user: add one with paragon-rigd --add-user NAME "
           "[--role control|watch] (" +
           settings.usersFile.string() + ")";
  return std::nullopt;
}

namespace {

// The settings, once they are known to serve: checked before any room reads the users file.
StationSettings servable(StationSettings settings) {
  if (const auto why = refusalToServe(settings)) throw ProgramEnd{1, *why};
  return settings;
}

}  // namespace

WebStation::WebStation(RigService& rig, StationSettings settings, HttpServer::EventLog log, Now now)
    : rig_(rig),
      settings_(servable(std::move(settings))),
      log_(std::move(log)),
      logins_(settings_.usersFile, settings_.tls.has_value(), std::move(now),
              [this](const std::string& line) { this->log(line); }),
      files_(settings_.memoriesDir, [this](const std::string& line) { this->log(line); }),
      jobs_(rig_, files_, pages_, [this](const std::string& line) { this->log(line); }),
      routes_(routes()) {
  server_ = std::make_unique<HttpServer>(
      settings_.address, 16 * 1024,
      [this](HttpServer::ConnectionId, const HttpServer::Request& r,
             const HttpServer::Respond& respond) { onRequest(r, respond); },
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
  pages_.close();
  server_->stop();  // its thread ends before the pointer it reads (for a login) is let go
  server_.reset();
  logins_.stopChecks();
  files_.stopWork();
}

std::string WebStation::address() const {
  return std::string(settings_.tls ? "https://" : "http://") +
         addressText(
             {settings_.address.host.empty() ? "127.0.0.1" : settings_.address.host, port()});
}

void WebStation::refreshAccounts() {
  if (!logins_.refresh()) return;
  const auto ended =
      pages_.where([this](const Page& p) { return !logins_.session(p.token).has_value(); });
  if (ended.empty()) return;
  WebSessions& sessions = logins_.sessions();
  const std::string before = sessions.holder();
  for (const auto& [id, p] : ended) {
    log("the session of " + p->session.user + " ended with the users file: its page closes");
    sessions.pageClosed(id);
    p->socket->close();
  }
  if (sessions.holder() != before) sendControl();
}

Routes WebStation::routes() {
  const auto panel = [this](const HttpServer::Request& r, const std::string&,
                            const HttpServer::Respond& respond) {
    if (!logins_.sessionOf(r)) return respond(redirect("/login"));
    respond(page(200, "text/html; charset=utf-8", std::string(findAsset("/panel.html")->content)));
  };
  const auto memories = [this](const HttpServer::Request& r, const std::string& path,
                               const HttpServer::Respond& respond) {
    std::string token;
    const auto session = logins_.sessionOf(r, &token);
    files_.serve(r, path, session, token, respond);
  };
  const auto memoryChange = [this](const HttpServer::Request& r, const std::string& path,
                                   const HttpServer::Respond& respond) {
    std::string token;
    const auto session = logins_.sessionOf(r, &token);
    files_.change(r, path, session, token, respond);
  };
  Routes table;
  table
      .add("POST", "/login",
           [this](const HttpServer::Request& r, const std::string&,
                  const HttpServer::Respond& respond) {
             logins_.login(r, respond, server_->poster());
           })
      // The session ends, and its pages close (which lets go of the control one of them held).
      .add("POST", "/logout",
           [this](const HttpServer::Request& r, const std::string&,
                  const HttpServer::Respond& respond) {
             std::string token;
             HttpServer::Response answer = logins_.logout(r, token);
             for (const auto& [id, p] :
                  pages_.where([&](const Page& p) { return p.token == token; }))
               p->socket->close();
             respond(std::move(answer));
           })
      .add("POST", "/memories/", memoryChange)
      .add("GET", "/login",
           [](const HttpServer::Request&, const std::string&, const HttpServer::Respond& respond) {
             respond(loginPage(200, ""));
           })
      .add("GET", "/memories", memories)
      .add("GET", "/memories/", memories)
      .add("GET", "/", panel)
      .add("GET", "/index.html", panel);
  return table;
}

void WebStation::onRequest(const HttpServer::Request& r, const HttpServer::Respond& respond) {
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
  if (const auto* handler = routes_.find(r.method, path)) return (*handler)(r, path, respond);
  if (r.method != "GET") return respond(page(405, "text/plain", "not here\n"));
  // The pages are served behind their paths, which look at the session; the rest as they are.
  if (const Asset* a = findAsset(path); a && path != "/panel.html" && path != "/memories.html")
    return respond(page(200, std::string(a->contentType), std::string(a->content)));
  respond(page(404, "text/plain", "no such page\n"));
}

HttpServer::Response WebStation::openPage(const HttpServer::Request& r, const std::string& origin) {
  std::string token;
  const auto session = logins_.sessionOf(r, &token);
  // A socket from another site's page, or none named, is refused.
  if (r.origin != origin) return page(403, "text/plain", "not from this station\n");
  if (!session) return page(401, "text/plain", "log in first\n");
  // One account cannot take every place of the station.
  if (pages_.ofUser(session->user) >= kMostPagesOfAUser)
    return page(429, "text/plain",
                std::to_string(kMostPagesOfAUser) + " pages of " + session->user +
                    " are open already: close one\n");
  const PageId id = ++lastPage_;
  auto events = std::make_shared<SocketEvents>();
  events->opened = [this, id, token, s = *session](const std::shared_ptr<WebSocket>& socket) {
    // Who it is, the radio's state and the transfer that runs, before anything else is sent.
    auto opened = std::make_shared<Page>();
    opened->socket = socket;
    opened->token = token;
    opened->session = s;
    const bool taken = pages_.add(id, opened, [&](const std::string& state) {
      socket->send(helloMessage(s.user, std::string(roleName(s.role)), settings_.region));
      socket->send(state.empty() ? stateMessage(rig_.view(), settings_.callSign, settings_.region)
                                 : state);
      if (const std::string job = jobs_.lastNews(); !job.empty()) socket->send(job);
      if (std::string audio = audioState(); !audio.empty())
        socket->send(latest(std::move(audio), "audio"));
      for (std::string& news : clusterNews()) socket->send(std::move(news));
    });
    if (taken) sendControl();
  };
  events->message = [this, id](std::string_view text) { onMessage(id, text); };
  events->closed = [this, id] { onClosed(id); };
  HttpServer::Response accept;
  accept.upgrade = events;
  return accept;
}

void WebStation::onMessage(PageId id, std::string_view text) {
  refreshAccounts();
  const std::shared_ptr<Page> p = pages_.find(id);
  if (!p) return;
  // A session that ended (logged out elsewhere, run out, its user removed) closes its pages.
  const auto session = logins_.session(p->token);
  if (!session) return p->socket->close();
  p->session = *session;
  const json m = pageJson(text);
  if (m.is_discarded() || !m.is_object()) return;
  const std::string type = textField(m, "type");
  WebSessions& sessions = logins_.sessions();
  if (type == "take") {
    sessions.take(id, *session);
    return sendControl();
  }
  if (type == "release") {
    sessions.release(id);
    return sendControl();
  }
  if (type == "open") {
    const std::string opened = files_.hold(id, *session, p->token, textField(m, "file"));
    if (!opened.empty()) p->socket->send(opened);
    return;
  }
  if (type == "set") return onSet(id, *session, p->socket, m);
  // Listening needs no control: a watcher hears the radio too.
  if (type == "listen") {
    p->listening = flagField(m, "on");
    return;
  }
  if (type == "job" || type == "stop") {
    const std::string why =
        controlRefusal(id, *session, "a watcher cannot change the radio's memories");
    return p->socket->send(why.empty() ? jobs_.ask(id, session->user, m)
                                       : result(numberField(m, "id"), false, why));
  }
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
    // The page sends it in the last seconds before a minute (by the station's clock, which its
    // hello told it): the radio is set to that minute, its last key held for the minute's start.
    const long long nowMs = stationMs();
    const long long nextMs = (nowMs / 60000 + 1) * 60000;
    if (static_cast<double>(nextMs - nowMs) / 1000.0 > kMostClockLeadSeconds)
      return socket->send(result(request, false,
                                 "the radio's time is set in the last seconds before a minute "
                                 "starts: the page waits for them"));
    const auto next = static_cast<std::time_t>(nextMs / 1000);
    std::tm utc{};
    gmtime_r(&next, &utc);
    asked["hour"] = utc.tm_hour;
    asked["minute"] = utc.tm_min;
    asked["atMinuteStart"] = true;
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

// The server refuses what the page should not have offered: a watcher's, or a page's that does
// not hold control.
std::string WebStation::controlRefusal(PageId id, const Session& session,
                                       const char* watcherWords) {
  if (session.role != Role::Control) return watcherWords;
  return logins_.sessions().holds(id) ? "" : "take control first";
}

void WebStation::onClosed(PageId id) {
  files_.letGo(id);
  pages_.remove(id);
  rig_.dropSetsOf({SetOwner::Server::Web, id});
  WebSessions& sessions = logins_.sessions();
  const std::string before = sessions.holder();
  sessions.pageClosed(id);
  if (sessions.holder() != before) sendControl();
}

std::string WebStation::controlHolder() {
  const MutexLock hold(holderMutex_);
  return holder_;
}

void WebStation::sendControl() {
  const WebSessions& sessions = logins_.sessions();
  {
    const MutexLock hold(holderMutex_);
    holder_ = sessions.holder();
  }
  pages_.sendEach([&sessions](PageId id) {
    return latest(
        messageText(
            json{{"type", "control"}, {"holder", sessions.holder()}, {"you", sessions.holds(id)}}),
        "control");
  });
}

void WebStation::show(const RadioView& view) {
  pages_.show(stateMessage(view, settings_.callSign, settings_.region));
}

std::string WebStation::audioState() {
  const MutexLock hold(audioMutex_);
  return audioState_;
}

void WebStation::showAudio(bool on, const std::string& why) {
  std::string message = audioMessage(on, why);
  {
    const MutexLock hold(audioMutex_);
    audioState_ = message;
  }
  // Set before it is sent: a page that opens meanwhile is sent one or the other, then this.
  pages_.sendAll(latest(std::move(message), "audio"));
}

std::vector<std::string> WebStation::clusterNews() {
  const MutexLock hold(spotsMutex_);
  if (clusterState_.empty()) return {};
  return {clusterState_,
          spotsMessage(spots_.current(static_cast<double>(stationMs())), settings_.region)};
}

void WebStation::showCluster(bool receiving, const std::string& words) {
  std::string message = clusterMessage(receiving, words);
  {
    const MutexLock hold(spotsMutex_);
    clusterState_ = message;
  }
  pages_.sendAll(latest(std::move(message), "cluster"));
}

// A spot goes to every page as it comes: a stream's frame, of which a page behind loses the
// oldest (a node's flood closes no page).
void WebStation::spot(DxSpot spot) {
  SocketMessage m{spotMessage(spot, settings_.region), false, SocketMessage::Kind::Frame};
  {
    const MutexLock hold(spotsMutex_);
    spots_.add(std::move(spot));
  }
  pages_.sendAll(m);
}

void WebStation::hear(std::string frame) {
  const SocketMessage m{std::move(frame), true, SocketMessage::Kind::Frame};
  for (const auto& [id, p] : pages_.where([](const Page& p) { return p.listening.load(); }))
    p->socket->send(m);
}

}  // namespace paragon::web
