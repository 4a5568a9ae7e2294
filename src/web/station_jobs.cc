#include "web/station_jobs.h"

#include <utility>

#include "web/page_messages.h"
#include "web/station_answers.h"

namespace paragon::web {

StationJobs::StationJobs(RigService& rig, StationFiles& files, StationPages& pages, Log log)
    : rig_(rig), files_(files), pages_(pages), log_(std::move(log)) {}

std::string StationJobs::ask(PageId page, const std::string& user, const json& m) {
  const long long request = numberField(m, "id");
  MutexLock lock(mutex_);
  if (textField(m, "type") == "stop") {
    if (!job_) return result(request, false, "no transfer runs");
    job_->stop = true;
    return result(request, true, "stops after the channel or record in hand");
  }
  const auto kind = jobKindNamed(textField(m, "kind"));
  if (!kind) return result(request, false, "no such transfer");
  if (job_) return result(request, false, "another transfer runs; wait for its end");
  auto order = std::make_shared<JobOrder>();
  order->kind = *kind;
  order->file = *kind == JobKind::Erase ? "" : textField(m, "file");
  order->by = user;
  order->eraseFree = *kind == JobKind::Restore && flagField(m, "eraseFree");
  if (const auto why = jobRefusal(files_.dir(), *order)) return result(request, false, *why);
  if (const std::string held = files_.heldElsewhere(order->file, "", page); !held.empty())
    return result(request, false, held);
  // The file the asking page holds is the job's now; the page holds it again at the job's end.
  files_.letGo(page);
  const auto refused = rig_.submitJob([this, order](RadioSession& s) {
    runMemoryJob(s, *order, [this](const json& news) { tell(news); });
  });
  if (refused) return result(request, false, *refused);
  job_ = order;
  if (log_)
    log_(user + " asked for the " + std::string(jobKindName(*kind)) +
         (order->file.empty() ? "" : " of " + order->file));
  return result(request, true, "");
}

std::string StationJobs::lastNews() {
  MutexLock lock(mutex_);
  return lastNews_;
}

void StationJobs::tell(const json& news) {
  const std::string text = messageText(news);
  const bool ended = textField(news, "state") != "running";
  {
    MutexLock lock(mutex_);
    lastNews_ = ended ? "" : text;
    if (ended) job_.reset();
  }
  // A transfer's progress is a view (a page behind is sent the newest); its end is a word.
  pages_.sendAll(ended ? SocketMessage{text} : latest(text, "job"));
}

}  // namespace paragon::web
