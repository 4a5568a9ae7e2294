#pragma once
// The station's transfers asked for by a page (a read, a verify, an update, a load, an erase, a
// snapshot's restore): one at a time, run on the program's thread through the RigService, its
// news told to every page.
//
// Threads: the HTTP server's thread asks and stops; the news comes on the program's thread.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/thread_annotations.h"
#include "radio/rig_service.h"
#include "web/radio_jobs.h"
#include "web/station_files.h"
#include "web/station_pages.h"

namespace paragon::web {

class StationJobs {
 public:
  using Log = std::function<void(const std::string&)>;
  StationJobs(RigService& rig, StationFiles& files, StationPages& pages, Log log);

  // A page's "job" or "stop" message, from a page that may work the radio: its answer.
  std::string ask(PageId page, const std::string& user, const nlohmann::json& m) EXCLUDES(mutex_);
  // The news of the job that runs, for a page that opens; empty when none runs.
  std::string lastNews() EXCLUDES(mutex_);

 private:
  void tell(const nlohmann::json& news) EXCLUDES(mutex_);
  RigService& rig_;
  StationFiles& files_;
  StationPages& pages_;
  Log log_;
  Mutex mutex_;
  std::shared_ptr<JobOrder> job_ GUARDED_BY(mutex_);  // waiting or running
  std::string lastNews_ GUARDED_BY(mutex_);
};

}  // namespace paragon::web
