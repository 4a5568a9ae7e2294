#pragma once
// The station's memory files: the memories page and its listings, grids, downloads and saves
// (read and written on a worker beside the HTTP thread, within its bound), and the files open for
// editing in a page, each held with the programs' lock on it: another page shows such a file
// read-only and cannot save it.
//
// Threads: the HTTP server's thread, but for the work on the worker, which touches nothing of
// that thread's (a held file it saves into is kept alive for it).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "memfile/memory_file.h"
#include "platform/http_server.h"
#include "web/station_workers.h"
#include "web/web_sessions.h"

namespace paragon::web {

class StationFiles {
 public:
  using Log = std::function<void(const std::string&)>;
  StationFiles(std::filesystem::path dir, Log log);

  // GET /memories and below: the page, the listings, a grid, a download; a request without a
  // session is sent to the login.
  void serve(const HttpServer::Request& r, const std::string& path,
             const std::optional<Session>& session, const std::string& token,
             const HttpServer::Respond& respond);
  // POST /memories/...: a cell checked, a CSV imported, a grid saved (a control user's).
  void change(const HttpServer::Request& r, const std::string& path,
              const std::optional<Session>& session, const std::string& token,
              const HttpServer::Respond& respond);

  // A page has opened `file` for editing (or none, with an empty name): it holds it until it
  // opens another or closes. The page's answer: the file, read-only with the reason when another
  // page or program holds it.
  std::string hold(PageId page, const Session& session, const std::string& token,
                   const std::string& file);
  // The page lets go of the file it holds, if any.
  void letGo(PageId page);
  // Why `file` is not the asker's to change (open in another page), or empty; `page` 0 for a
  // request that comes from no page, which is then known by its session alone.
  std::string heldElsewhere(const std::string& file, const std::string& token, PageId page) const;
  const std::filesystem::path& dir() const { return dir_; }
  // The work in hand ends and answers nobody; none is taken after.
  void stopWork() { worker_.reset(); }

 private:
  // Runs `work` on the worker, which answers with what it gives (a Fault: 422); 503 when too
  // many wait already.
  void onWorker(const HttpServer::Respond& respond, std::function<HttpServer::Response()> work);

  struct FileHold {
    PageId page = 0;
    std::string token;  // the session of that page
    std::string user;
    std::shared_ptr<MemoryStore> store;  // the file open, with the programs' lock on it
  };
  std::filesystem::path dir_;
  Log log_;
  std::map<std::string, FileHold> holds_;
  std::unique_ptr<StationWorkers> worker_;
};

}  // namespace paragon::web
