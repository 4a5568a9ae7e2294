#pragma once
// The memories page's work on the radio: a file read from the radio, verified against it,
// updated into it or loaded, the radio's channels erased, a snapshot loaded back. Each is the
// programs' engine, run on the program's thread as a RigService job; its progress and its
// report (in the programs' own words, and as data for the grid) go to every open page.
//
//   {"type":"job","state":"running","kind":"load","file":"MINE.PMF","by":"alice",
//    "unit":"record","number":2,"total":12,"channel":"07","secondsLeft":31.5,
//    "text":"record 2 of 12 · about 0:32 left"}
//   {"type":"job","state":"done",...,"words":"12 memories loaded ...","stopped":false,
//    "snapshot":"B040915A.PMF","differing":[{"channel":"05","fields":{"frequency":
//    {"file":"07.0400","radio":"07.0410"}}}]}
//   {"type":"job","state":"failed",...,"words":"why"}
#include <atomic>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "radio/radio_session.h"
#include "web/page_messages.h"

namespace paragon::web {

enum class JobKind { ReadRadio, Verify, Update, Load, Erase, Restore };
// "read", "verify", "update", "load", "erase", "restore".
std::optional<JobKind> jobKindNamed(std::string_view name);
std::string_view jobKindName(JobKind kind);

// One job as asked, and what the station and the job share while it runs: the stop a page
// asked for, taken between two channels or records.
struct JobOrder {
  JobKind kind = JobKind::Verify;
  std::string file;        // "MINE.PMF"; none for an erase
  std::string by;          // the user who asked
  bool eraseFree = false;  // a restore erases the channels its snapshot lists as empty before
  std::atomic<bool> stop{false};
};

// What a job says to the pages.
using JobNews = std::function<void(const json&)>;

// Why `order` cannot run on the memory files of `dir` as things stand (a file missing, a name
// that is no memory file's, a restore of a file that is no snapshot), or nothing.
std::optional<std::string> jobRefusal(const std::filesystem::path& dir, const JobOrder& order);

// Runs the job on the program's thread, in the session's memory folder: tells `news` of its
// start, its progress and its end; a Fault of the radio is told, then raised on.
void runMemoryJob(RadioSession& s, JobOrder& order, const JobNews& news);

// The snapshots PARAGON.SNP lists whose files are there, newest first:
// [{"name":"B040915A.PMF","written":"2027-01-04 09:15","records":12}].
nlohmann::json snapshotsListing(const std::filesystem::path& dir);

}  // namespace paragon::web
