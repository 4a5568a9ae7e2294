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
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "memfile/memory_file.h"
#include "platform/http_server.h"
#include "platform/thread_annotations.h"
#include "radio/rig_service.h"
#include "web/radio_jobs.h"
#include "web/station_workers.h"
#include "web/user_accounts.h"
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
  void show(const RadioView& view) EXCLUDES(pagesMutex_);

 private:
  struct Page;
  void onRequest(HttpServer::ConnectionId id, const HttpServer::Request& r,
                 const HttpServer::Respond& respond);
  // A page's WebSocket, taken with a session and the station's own origin.
  HttpServer::Response openPage(const HttpServer::Request& r, const std::string& origin);
  // A login: its password checked on a worker, and answered from the server's thread.
  void login(const HttpServer::Request& r, const HttpServer::Respond& respond);
  HttpServer::Response loggedIn(const WebSessions::LoginResult& login, const std::string& user,
                                const std::string& from);
  HttpServer::Response logout(const HttpServer::Request& r);
  // The memories page and its data, behind a session; the files read on the files' worker.
  void memories(const HttpServer::Request& r, const std::string& path,
                const HttpServer::Respond& respond);
  // A cell of the memories grid checked, or the grid saved into its file (a control user's, on
  // the files' worker).
  void memoryChange(const HttpServer::Request& r, const std::string& path,
                    const HttpServer::Respond& respond);
  // Runs `work` on the files' worker, which answers with what it gives (a Fault: 422); 503
  // when too many wait already. `work` touches nothing of this thread's.
  void onFilesWorker(const HttpServer::Respond& respond,
                     std::function<HttpServer::Response()> work);
  void onMessage(PageId id, std::string_view text);
  // A page's set, or its job on the memories and the radio, or the stop of the job that runs.
  void onSet(PageId id, const Session& session, const std::shared_ptr<WebSocket>& socket,
             const json& m);
  void onJob(PageId id, const Session& session, const std::shared_ptr<WebSocket>& socket,
             const json& m);
  // Why the page may not work the radio (a watcher: `watcherWords`; no control), or empty.
  std::string controlRefusal(PageId id, const Session& session, const char* watcherWords) const;
  // A job's news, to every page; the program's thread.
  void tellJob(const json& news) EXCLUDES(pagesMutex_);
  void onClosed(PageId id) EXCLUDES(pagesMutex_);
  void sendControl() EXCLUDES(pagesMutex_);
  // The users file read again when it has changed since; the pages of a session that ends with
  // it (its user removed, given another password or role) are closed, and control such a page
  // held is let go and said.
  void refreshAccounts() EXCLUDES(pagesMutex_);
  std::optional<Session> sessionOf(const HttpServer::Request& r, std::string* token = nullptr);
  void log(const std::string& line) const {
    if (log_) log_(line);
  }

  // The memory files open for editing in a page: another page shows such a file read-only and
  // cannot save it. The server's thread's own.
  struct FileHold {
    PageId page = 0;
    std::string token;  // the session of that page
    std::string user;
    std::shared_ptr<MemoryStore> store;  // the file open, with the programs' lock on it
  };
  // Why `file` is not the asker's to change (open in another page), or empty; `page` 0 for a
  // request that comes from no page, which is then known by its session alone.
  std::string heldElsewhere(const std::string& file, const std::string& token, PageId page) const;
  void holdFile(PageId page, const Session& session, const std::string& token,
                const std::shared_ptr<WebSocket>& socket, const std::string& file);
  // The page lets go of the file it holds, if any.
  void letGo(PageId page);

  RigService& rig_;
  const StationSettings settings_;
  HttpServer::EventLog log_;
  // The server's thread's own: the accounts as the file last read, the sessions and control.
  UserAccounts accounts_;
  std::string accountsRead_;  // the file's identity and time when it was read
  WebSessions sessions_;
  std::map<std::string, FileHold> holds_;
  PageId lastPage_ = 0;
  // The open pages, which the watcher's thread reads too.
  Mutex pagesMutex_;
  std::map<PageId, std::shared_ptr<Page>> pages_ GUARDED_BY(pagesMutex_);
  // The last status pushed, for a page that opens.
  std::string lastState_ GUARDED_BY(pagesMutex_);
  // The job that waits or runs (none), and its last news, for a page that opens.
  std::shared_ptr<JobOrder> job_ GUARDED_BY(pagesMutex_);
  std::string lastJob_ GUARDED_BY(pagesMutex_);
  // The station is ending: no page is taken any more.
  bool closing_ GUARDED_BY(pagesMutex_) = false;
  std::unique_ptr<HttpServer> server_;  // its thread uses everything above
  // The logins' checks, whose answers go through the server (to nowhere once it is gone), and
  // the memory files' reads and saves: they end after it, with no request coming meanwhile.
  std::unique_ptr<StationWorkers> workers_, files_;
};

}  // namespace paragon::web
