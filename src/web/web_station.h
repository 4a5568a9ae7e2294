#pragma once
// The browser station: the radio's front panel as a page, live on every open page, tuned from
// the page that holds control, behind accounts. Pages and their WebSockets are served by the
// HTTP server; the radio is reached only through the RigService, as the other servers reach it.
//
// Threads: the program's thread makes and destroys it; the HTTP server's thread handles the
// requests and the pages' messages; the RigService's watcher (the program's thread) pushes each
// status to every page.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/dx_spots.h"
#include "platform/http_server.h"
#include "platform/thread_annotations.h"
#include "radio/rig_service.h"
#include "web/page_messages.h"
#include "web/station_files.h"
#include "web/station_jobs.h"
#include "web/station_logins.h"
#include "web/station_pages.h"
#include "web/station_routes.h"
#include "web/web_sessions.h"

namespace paragon::web {

inline constexpr int kWebPort = 8734;  // the station's port unless another is named

struct StationSettings {
  ListenAddress address;
  std::optional<HttpServer::Tls> tls;  // required off loopback
  std::filesystem::path usersFile;
  std::string callSign;                     // as the panel shows it
  std::filesystem::path memoriesDir = ".";  // the memory files the memories page lists
  // The names the station is reached by besides its address and localhost (--web-host).
  std::vector<std::string> hostNames{};
  int region = 1;  // the IARU region whose band plan the panel follows (PARAGON_REGION)
};

// Whether the station may listen there as asked: only loopback without TLS, and only with a
// user. Nothing, or the reason it may not (and what to do).
std::optional<std::string> refusalToServe(const StationSettings& settings);

class WebStation {
 public:
  // Listens as `settings` say; raises ProgramEnd with the reason when it cannot. `now` is a
  // monotonic clock in seconds (sessions and the login hold).
  WebStation(RigService& rig, StationSettings settings, HttpServer::EventLog log, Now now = {});
  ~WebStation();
  WebStation(const WebStation&) = delete;
  WebStation& operator=(const WebStation&) = delete;

  int port() const { return server_->port(); }
  // "http://127.0.0.1:8073", or https.
  std::string address() const;
  std::size_t pages() const { return server_->socketCount(); }
  // The HTTP connections open (a page's WebSocket is counted among the pages instead).
  std::size_t connections() const { return server_->connectionCount(); }

  // A status published: pushed to every open page. The program's thread.
  void show(const RadioView& view);
  // The receive audio: whether it comes (and why not), and each frame for the pages that
  // listen (binary, as audio/audio_frames.h makes it). The audio's thread.
  void showAudio(bool on, const std::string& why) EXCLUDES(audioMutex_);
  void hear(std::string frame);
  // The DX cluster's spots, each to every page as it comes and kept for a page that opens, and
  // its state. The cluster's thread.
  void spot(DxSpot spot) EXCLUDES(spotsMutex_);
  void showCluster(bool receiving, const std::string& words) EXCLUDES(spotsMutex_);
  // The user whose page holds control, or empty; any thread.
  std::string controlHolder() EXCLUDES(holderMutex_);

 private:
  // The rooms' routes, by method and path.
  Routes routes();
  void onRequest(const HttpServer::Request& r, const HttpServer::Respond& respond);
  // A page's WebSocket, taken with a session and the station's own origin.
  HttpServer::Response openPage(const HttpServer::Request& r, const std::string& origin);
  void onMessage(PageId id, std::string_view text);
  // A page's set for the radio.
  void onSet(PageId id, const Session& session, const std::shared_ptr<WebSocket>& socket,
             const json& m);
  // Why the page may not work the radio (a watcher: `watcherWords`; no control), or empty.
  std::string controlRefusal(PageId id, const Session& session, const char* watcherWords);
  void onClosed(PageId id);
  void sendControl();
  std::string audioState() EXCLUDES(audioMutex_);
  // What a page that opens is sent of the cluster: its state and the spots kept.
  std::vector<std::string> clusterNews() EXCLUDES(spotsMutex_);
  // The users file read again when it has changed since; the pages of a session that ends with
  // it (its user removed, given another password or role) are closed, and control such a page
  // held is let go and said.
  void refreshAccounts();
  void log(const std::string& line) const {
    if (log_) log_(line);
  }

  RigService& rig_;
  const StationSettings settings_;
  HttpServer::EventLog log_;
  // The rooms. The server's thread's own: the logins and sessions, the memory files; shared
  // with the program's thread: the open pages and the transfers, each under its own lock.
  StationLogins logins_;
  StationFiles files_;
  StationPages pages_;
  StationJobs jobs_;
  Routes routes_;
  PageId lastPage_ = 0;
  Mutex audioMutex_;
  std::string audioState_ GUARDED_BY(audioMutex_);  // the message a page is sent when it opens
  Mutex holderMutex_;
  std::string holder_ GUARDED_BY(holderMutex_);  // as the last word on control said
  Mutex spotsMutex_;
  SpotBook spots_ GUARDED_BY(spotsMutex_);
  std::string clusterState_ GUARDED_BY(spotsMutex_);
  std::unique_ptr<HttpServer> server_;  // its thread uses everything above
};

}  // namespace paragon::web
