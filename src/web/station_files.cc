#include "web/station_files.h"

#include <system_error>
#include <utility>

#include "foundations/field_text.h"
#include "platform/fault.h"
#include "platform/whole_file.h"
#include "web/form_fields.h"
#include "web/memory_edits.h"
#include "web/memory_pages.h"
#include "web/page_messages.h"
#include "web/radio_jobs.h"
#include "web/station_answers.h"
#include "web/web_assets.h"

namespace paragon::web {
namespace {

constexpr std::size_t kMostFileJobsWaiting = 16;  // the memory files' reads and saves

}  // namespace

StationFiles::StationFiles(std::filesystem::path dir, Log log)
    : dir_(std::move(dir)),
      log_(std::move(log)),
      worker_(std::make_unique<StationWorkers>(1, kMostFileJobsWaiting)) {}

void StationFiles::onWorker(const HttpServer::Respond& respond,
                            std::function<HttpServer::Response()> work) {
  const bool taken = worker_ && worker_->tryRun([respond, work = std::move(work)] {
    try {
      respond(work());
    } catch (const Fault& f) {
      respond(page(422, "text/plain", std::string(f.what()) + "\n"));
    } catch (const std::exception& e) {
      respond(page(500, "text/plain", std::string(e.what()) + "\n"));
    }
  });
  if (!taken)
    respond(
        comeAgain(page(503, "text/plain", "the memory files are busy: try again in a second\n")));
}

void StationFiles::serve(const HttpServer::Request& r, const std::string& path,
                         const std::optional<Session>& session, const std::string& token,
                         const HttpServer::Respond& respond) {
  if (!session) return respond(redirect("/login"));
  if (path == "/memories")
    return respond(
        page(200, "text/html; charset=utf-8", std::string(findAsset("/memories.html")->content)));
  // The page is told the user's role, to offer only what the station will take.
  const std::string role(roleName(session->role));
  const std::filesystem::path dir = dir_;
  if (path == "/memories/snapshots")
    return onWorker(respond, [dir] {
      return page(200, "application/json", messageText(snapshotsListing(dir)));
    });
  if (path == "/memories/files")
    return onWorker(respond, [dir, role] {
      // The folder as its operator would type it: "/home/op/radio", not "/home/op/radio/.".
      std::string folder = std::filesystem::absolute(dir).lexically_normal().string();
      if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      return page(
          200, "application/json",
          messageText({{"role", role}, {"folder", folder}, {"files", memoryFilesListing(dir)}}));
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
  onWorker(respond, [file = *file, name, path, role, ownHold, heldWords, csv] {
    std::error_code e;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, e)))
      return page(404, "text/plain", "no file " + name + "\n");
    if (path == "/memories/file") {
      json grid = memoryGrid(file);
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

void StationFiles::change(const HttpServer::Request& r, const std::string& path,
                          const std::optional<Session>& session, const std::string& token,
                          const HttpServer::Respond& respond) {
  const auto answer = [](int status, const json& body) {
    return page(status, "application/json", messageText(body));
  };
  if (!session) return respond(answer(401, {{"error", "log in first"}}));
  if (path == "/memories/import")
    return respond(page(200, "application/json", messageText(importedGrid(r.body))));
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
  onWorker(respond, [log = log_, dir = dir_, body = r.body, store, user = session->user] {
    const GridSaved saved = saveMemoryGrid(dir, body, store.get());
    if (saved.status == 200 && log) log(user + " saved " + saved.body["saved"].get<std::string>());
    return page(saved.status, "application/json", messageText(saved.body));
  });
}

std::string StationFiles::heldElsewhere(const std::string& file, const std::string& token,
                                        PageId page) const {
  const auto at = holds_.find(file);
  if (at == holds_.end() || (page ? at->second.page == page : at->second.token == token)) return "";
  return file + " is open in a page of " + at->second.user;
}

std::string StationFiles::hold(PageId page, const Session& session, const std::string& token,
                               const std::string& file) {
  letGo(page);
  std::string why;
  if (file.empty() || session.role != Role::Control || !memoryFilePath(dir_, file, why) ||
      !isRegularFile(dir_ / file) || isLink(dir_ / file))
    return "";
  std::string held = heldElsewhere(file, token, page);
  if (held.empty()) {
    // The programs' own open: the lock that TORVEK and VELTRAN see, refused while one of them
    // (or another program) has the file open.
    auto store = std::make_shared<MemoryStore>(dir_);
    try {
      openMemoryFile(*store, padRight(file, kFileNameWidth));
      holds_[file] = {page, token, session.user, std::move(store)};
    } catch (const Fault& f) {
      held = isFileRefusal(f) && !f.hint().empty() ? f.hint() : f.what();
    }
  }
  return messageText({{"type", "opened"}, {"file", file}, {"readOnly", held}});
}

void StationFiles::letGo(PageId page) {
  std::erase_if(holds_, [page](const auto& h) { return h.second.page == page; });
}

}  // namespace paragon::web
