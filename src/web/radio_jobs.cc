#include "web/radio_jobs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundations/field_text.h"
#include "memfile/memory_file.h"
#include "platform/fault.h"
#include "platform/record_file.h"
#include "radio/memory_check.h"
#include "radio/memory_transfers.h"
#include "radio/radio_snapshot.h"
#include "radio/transfer_observer.h"
#include "radio/transfer_words.h"
#include "web/memory_pages.h"

namespace paragon::web {
namespace {

constexpr std::array<std::string_view, 6> kKindNames = {"read", "verify", "update",
                                                        "load", "erase",  "restore"};

// Each field a check compares, as the page names it, and its text in the grid (none for the
// channel in use or not, told as a flag).
struct FieldText {
  MemoryField field;
  std::string_view name;
  std::string GridTexts::*text;
};
constexpr std::array<FieldText, 6> kFieldTexts = {{
    {MemoryField::InUse, "inUse", nullptr},
    {MemoryField::Channel, "channel", nullptr},
    {MemoryField::Frequency, "frequency", &GridTexts::frequency},
    {MemoryField::Mode, "mode", &GridTexts::mode},
    {MemoryField::Filter, "filter", &GridTexts::filter},
    {MemoryField::Tag, "tag", &GridTexts::tag},
}};

// The start of every message of a job: what it is, on which file, asked by whom.
json jobMessage(const JobOrder& order, std::string_view state) {
  return {{"type", "job"},
          {"state", state},
          {"kind", jobKindName(order.kind)},
          {"file", order.file},
          {"by", order.by}};
}

// The engine's observer: each step told to the pages, the stop a page asked for taken between
// two steps. An update was agreed to before it began: what differs is sent.
class PageProgress : public TransferObserver {
 public:
  PageProgress(JobOrder& order, const JobNews& news) : order_(order), news_(news) {}
  bool stopAsked(TransferUnit) override { return order_.stop.load(); }
  void channelBegun(int channel, double secondsLeft) override {
    tell("channel", channel + 1, kLastChannel + 1, channel, secondsLeft,
         "channel " + twoDigits(channel) + " · " + std::to_string(channel + 1) + " of " +
             std::to_string(kLastChannel + 1));
  }
  void snapshotBegun(int number, int total, double secondsLeft) override {
    tell("snapshot", number, total, -1, secondsLeft,
         "keeping the radio's channels first: " + std::to_string(number) + " of " +
             std::to_string(total));
  }
  void recordBegun(int number, int total, double secondsLeft) override {
    tell("record", number, total, -1, secondsLeft,
         "record " + std::to_string(number) + " of " + std::to_string(total));
  }

 private:
  void tell(const char* unit, int number, int total, int channel, double secondsLeft,
            const std::string& text) {
    json m = jobMessage(order_, "running");
    m["unit"] = unit;
    m["number"] = number;
    m["total"] = total;
    if (channel >= 0) m["channel"] = twoDigits(channel);
    m["secondsLeft"] = std::round(secondsLeft * 10) / 10;
    m["text"] = text + " · about " + minutesAndSeconds(secondsLeft) + " left";
    news_(m);
  }
  JobOrder& order_;
  const JobNews& news_;
};

// The channels found to differ, then those that only the radio holds a memory in.
json differingOf(const std::vector<ChannelDiffers>& differing,
                 const std::vector<ChannelDiffers>& radioOnly) {
  std::vector<const ChannelDiffers*> channels;
  for (const auto* list : {&differing, &radioOnly})
    for (const ChannelDiffers& d : *list) channels.push_back(&d);
  json list = json::array();
  for (const ChannelDiffers* found : channels) {
    const ChannelDiffers& d = *found;
    // An empty channel of the file: the grid shows it blank, so it is shown all the radio holds.
    const GridTexts file = d.file.inUse ? gridTexts(d.file) : GridTexts{},
                    radio = gridTexts(d.radio);
    json fields = json::object();
    for (const FieldText& f : kFieldTexts) {
      const bool differs = std::find(d.fields.begin(), d.fields.end(), f.field) != d.fields.end() ||
                           (!d.file.inUse && d.radio.inUse && f.text != nullptr);
      if (!differs) continue;
      fields[std::string(f.name)] =
          f.field == MemoryField::InUse ? json{{"file", d.file.inUse}, {"radio", d.radio.inUse}}
          : f.text                      ? json{{"file", file.*f.text}, {"radio", radio.*f.text}}
                                        : json{{"file", ""}, {"radio", ""}};
    }
    list.push_back({{"channel", twoDigits(d.file.channel)}, {"fields", fields}});
  }
  return list;
}

// The file of a verify, an update, a load or a restore, opened as the programs open one (its
// lock taken, refused while another program holds it) with its tables.
void openForJob(RadioSession& s, const std::string& file) {
  openMemoryFile(s.store, padRight(file, kFileNameWidth));
  buildTables(s.store);
}

json runEngine(RadioSession& s, JobOrder& order, PageProgress& progress) {
  json done = jobMessage(order, "done");
  const std::string& name = order.file;
  switch (order.kind) {
    case JobKind::ReadRadio: {
      beginNewFile(s.store, padRight(name, kFileNameWidth));
      const SaveReport r = saveMemories(s, progress);
      done["words"] = saveWords(r, name);
      done["stopped"] = !r.complete();
      break;
    }
    case JobKind::Verify: {
      openForJob(s, name);
      const VerifyReport r = verifyNamingRadioOnly(s, progress);
      done["words"] = verifyWords(r, name) + radioOnlyWords(r, false);
      done["stopped"] = r.stoppedAfter > 0 || r.othersStopped;
      done["differing"] = differingOf(r.differing, r.radioOnly);
      break;
    }
    case JobKind::Update: {
      openForJob(s, name);
      const UpdateReport r = updateNamingRadioOnly(s, progress);
      done["words"] = updateWords(r, name) + radioOnlyWords(r.check, true);
      done["stopped"] = r.stopped;
      done["differing"] = differingOf(r.still, r.check.radioOnly);
      done["snapshot"] = r.snapshot;
      break;
    }
    case JobKind::Load:
    case JobKind::Restore: {
      openForJob(s, name);
      const auto listed = listedSnapshot(s.store.dir, name);
      const LoadReport r = loadMemories(s, progress);
      // The page's own words for the verify offered: its button, on the file loaded.
      std::string words =
          loadWords(r, name, s.settings.fastDelay,
                    order.kind == JobKind::Restore
                        ? "Verify, with " + name + " open, compares it with the radio"
                        : "Verify compares the file with the radio");
      const bool stopped = r.stoppedAfter > 0 || r.stoppedInSnapshot;
      // The page asked before the job whether the channels empty before are erased again.
      if (order.kind == JobKind::Restore && order.eraseFree && listed && !listed->free.empty() &&
          !stopped && r.channelsTwice.empty())
        words += "; " + freeAgainWords(eraseChannels(s, progress, listed->free), listed->free);
      done["words"] = words;
      done["stopped"] = stopped;
      done["snapshot"] = r.snapshot;
      break;
    }
    case JobKind::Erase: {
      const EraseReport r = eraseMemories(s, progress, {.statusAfter = true});
      done["words"] = eraseWords(r);
      done["stopped"] = r.stopped();
      done["snapshot"] = r.snapshot;
      break;
    }
  }
  return done;
}

}  // namespace

std::optional<JobKind> jobKindNamed(std::string_view name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == name) return static_cast<JobKind>(i);
  return std::nullopt;
}

std::string_view jobKindName(JobKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::optional<std::string> jobRefusal(const std::filesystem::path& dir, const JobOrder& order) {
  if (order.kind == JobKind::Erase) return std::nullopt;
  std::string why;
  const auto path = memoryFilePath(dir, order.file, why);
  if (!path) return why;
  // A link at the name is never followed, for a file read or one replaced.
  if (isLink(*path)) return order.file + " is a link: the page works only on plain files";
  if (order.kind == JobKind::ReadRadio) return std::nullopt;  // a new file, or one replaced
  if (!isRegularFile(*path)) return "there is no memory file " + order.file;
  if (order.kind == JobKind::Restore) {
    for (const SnapshotListed& s : listedSnapshots(dir))
      if (s.name == order.file) return std::nullopt;
    return order.file + " is no snapshot PARAGON.SNP lists";
  }
  return std::nullopt;
}

void runMemoryJob(RadioSession& s, JobOrder& order, const JobNews& news) {
  PageProgress progress(order, news);
  news(jobMessage(order, "running"));
  json done;
  try {
    done = runEngine(s, order, progress);
  } catch (const Fault& f) {
    closeMemoryFile(s.store);
    json failed = jobMessage(order, "failed");
    failed["words"] = std::string(f.what()) + (isFileRefusal(f) ? "" : "; nothing more was sent");
    news(failed);
    // A file refused is the operator's to mend; anything else is the radio's or the disk's.
    if (isFileRefusal(f) || dynamic_cast<const BackupRefused*>(&f)) return;
    throw;
  }
  closeMemoryFile(s.store);
  news(done);
}

json snapshotsListing(const std::filesystem::path& dir) {
  json list = json::array();
  const std::vector<SnapshotListed> listed = listedSnapshots(dir);
  for (auto at = listed.rbegin(); at != listed.rend(); ++at) {
    std::error_code e;
    const auto size = std::filesystem::file_size(dir / at->name, e);
    list.push_back({{"name", at->name},
                    {"written", localDateText(static_cast<std::time_t>(at->written))},
                    {"records", e ? 0 : static_cast<long long>(size / kRecordSize)},
                    {"free", at->free},
                    {"before", at->beforeKind.empty()
                                   ? json(nullptr)
                                   : json{{"kind", at->beforeKind}, {"file", at->beforeFile}}}});
  }
  return list;
}

}  // namespace paragon::web
