// The memories page's work on the radio: the job contract of the program's thread (one at a
// time, the sets busy meanwhile), and a job run on a simulated radio, told as the pages see it.
#include "web/radio_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memfile/memfile_fixture.h"
#include "platform/fault.h"
#include "radio/rig_service.h"
#include "support/engine_fixture.h"

namespace paragon::web {
namespace {

using testing::record;
using testing::recordBytes;
using testing::simMemory;

struct JobFixture : testing::RadioSessionFixture {
  JobFixture() : RadioSessionFixture(sim::RadioClockReading{1, 4, 9, 15, 0}) {
    radio.setMemory(3, simMemory(703100, sim::Mode::Cw, sim::Filter::F050, "CW 40  "));
    radio.setMemory(15, simMemory(1407400, sim::Mode::Usb, sim::Filter::F24, "FT8 20 "));
    testing::writeFile(std::filesystem::path(dir.path) / "MINE.PMF",
                       recordBytes(record(1, "03", "07", "0300", "CW  ", ".50", "CW 40  ")) +
                           recordBytes(record(2, "15", "14", "0740", "USB ", "2.4", "FT8 20 ")));
    const DecodedStatus status = [] {
      DecodedStatus s;
      s.frequency = 1425000;
      s.mode = findMode("USB ");
      return s;
    }();
    rig.publish(&status);
    rig.setReady(true);
  }
  RigService rig;
  std::vector<json> told;
  JobNews news = [this](const json& m) { told.push_back(m); };
};

TEST(RadioJobs, TheServiceRunsOneJobAtATimeAndTheSetsAreBusyMeanwhile) {
  JobFixture f;
  EXPECT_EQ(f.rig.submitJob([](RadioSession&) {}), "this program runs no transfers for a page");
  f.rig.runJobs(true);
  int queuedAnswer = 0, duringJob = 0;
  ASSERT_FALSE(f.rig.submitSet({}, {}, [&](int code) { queuedAnswer = code; }));
  ASSERT_FALSE(f.rig.submitJob(
      [&](RadioSession&) { duringJob = f.rig.submitSet({}, {}, [](int) {}).value_or(0); }));
  EXPECT_EQ(f.rig.submitJob([](RadioSession&) {}), "another transfer runs; wait for its end");
  EXPECT_TRUE(f.rig.runWaitingJob(f.session));
  EXPECT_EQ(queuedAnswer, kSetBusy);  // the set waiting when the job began
  EXPECT_EQ(duringJob, kSetBusy);
  EXPECT_FALSE(f.rig.runWaitingJob(f.session));
  EXPECT_FALSE(f.rig.submitSet({}, {}, [](int) {}));  // taken again once the job ended
  // A radio failure goes on to the program's handling, and the next job is taken.
  ASSERT_FALSE(f.rig.submitJob([](RadioSession&) { throw Fault(errc::kDeviceTimeout, "COM1"); }));
  EXPECT_THROW(f.rig.runWaitingJob(f.session), Fault);
  EXPECT_FALSE(f.rig.submitJob([](RadioSession&) {}));
}

// A load's snapshot, restored with the page's consent to erase the channels empty before, puts
// the radio back as it was; the snapshots listing says which those are.
TEST(RadioJobs, ARestoreErasesTheChannelsEmptyBeforeWhenThePageAsked) {
  JobFixture f;
  f.session.store.dir = f.dir.path;
  f.clock.now = 9 * 3600 + 15 * 60;
  testing::writeFile(std::filesystem::path(f.dir.path) / "NEW.PMF",
                     recordBytes(record(1, "03", "14", "0300", "USB ", "2.4", "NEW 03 ")) +
                         recordBytes(record(2, "20", "14", "2000", "USB ", "2.4", "NEW 20 ")));
  JobOrder load;
  load.kind = JobKind::Load;
  load.file = "NEW.PMF";
  runMemoryJob(f.session, load, f.news);
  ASSERT_TRUE(f.radio.memory(20).used);
  const std::string snapshot = f.told.back()["snapshot"];
  const json listed = snapshotsListing(f.dir.path);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["free"], json::array({20})) << listed.dump();
  JobOrder restore;
  restore.kind = JobKind::Restore;
  restore.file = snapshot;
  restore.eraseFree = true;
  EXPECT_FALSE(jobRefusal(f.dir.path, restore));
  runMemoryJob(f.session, restore, f.news);
  const std::string words = f.told.back()["words"];
  EXPECT_NE(words.find("channel 20 was empty before: erased again"), std::string::npos) << words;
  EXPECT_FALSE(f.radio.memory(20).used);
  EXPECT_EQ(f.radio.memory(3).tag, "CW 40  ");
}

TEST(RadioJobs, AVerifyTellsItsRecordsAndTheChannelsThatDifferFieldByField) {
  JobFixture f;
  f.session.store.dir = f.dir.path;
  JobOrder order;
  order.kind = JobKind::Verify;
  order.file = "MINE.PMF";
  order.by = "alice";
  EXPECT_FALSE(jobRefusal(f.dir.path, order));
  runMemoryJob(f.session, order, f.news);
  ASSERT_GE(f.told.size(), 4u);
  EXPECT_EQ(f.told.front()["state"], "running");
  EXPECT_EQ(f.told[1]["text"].get<std::string>().substr(0, 11), "record 1 of");
  const json& done = f.told.back();
  EXPECT_EQ(done["state"], "done") << done.dump();
  EXPECT_EQ(done["by"], "alice");
  EXPECT_EQ(done["stopped"], false);
  ASSERT_EQ(done["differing"].size(), 1u) << done.dump();
  EXPECT_EQ(done["differing"][0]["channel"], "03");
  EXPECT_EQ(done["differing"][0]["fields"],
            json::parse(R"({"frequency":{"file":"07.0300","radio":"07.0310"}})"));
  EXPECT_NE(done["words"].get<std::string>().find("channel 03: frequency 07.0300 in the file"),
            std::string::npos)
      << done["words"];
  EXPECT_FALSE(f.session.store.file.isOpen());  // the file is let go when the job ends
}

TEST(RadioJobs, AJobOnAFileItCannotTakeIsRefusedOrToldAsFailed) {
  JobFixture f;
  f.session.store.dir = f.dir.path;
  const auto refusal = [&](JobKind kind, const std::string& file) {
    JobOrder order;
    order.kind = kind;
    order.file = file;
    return jobRefusal(f.dir.path, order).value_or("");
  };
  EXPECT_EQ(refusal(JobKind::Verify, "NONE.PMF"), "there is no memory file NONE.PMF");
  EXPECT_EQ(refusal(JobKind::Restore, "MINE.PMF"), "MINE.PMF is no snapshot PARAGON.SNP lists");
  EXPECT_NE(refusal(JobKind::Load, "../users"), "");
  EXPECT_EQ(refusal(JobKind::ReadRadio, "NEW.PMF"), "");
  EXPECT_EQ(refusal(JobKind::Erase, ""), "");
  // A file another program holds open is the operator's to mend: told, and nothing raised.
  const auto held = openRecordFile(std::filesystem::path(f.dir.path) / "MINE.PMF", "MINE.PMF");
  ASSERT_TRUE(held->lock());
  JobOrder order;
  order.kind = JobKind::Load;
  order.file = "MINE.PMF";
  runMemoryJob(f.session, order, f.news);
  ASSERT_EQ(f.told.size(), 2u);
  EXPECT_EQ(f.told.back()["state"], "failed");
  EXPECT_NE(f.told.back()["words"].get<std::string>().find("MINE.PMF is open in another program"),
            std::string::npos);
}

}  // namespace
}  // namespace paragon::web
