#pragma once
// A memory file that fails where a test says: a record file of the real kind whose write of
// record n raises the disk-full fault, as a full disk would.
#include <memory>

#include "memfile/memory_file.h"
#include "memfile/memory_record.h"
#include "platform/fault.h"
#include "platform/record_file.h"

namespace paragon::testing {

struct WriteFailure {
  int record = 0;  // the record whose write fails, counted from 1; 0: none
};

class FailingRecordFile : public RecordFile {
 public:
  FailingRecordFile(std::unique_ptr<RecordFile> real, const WriteFailure& failure,
                    std::string subject)
      : real_(std::move(real)), failure_(failure), subject_(std::move(subject)) {}
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    return real_->readAt(offset, out);
  }
  void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    if (failure_.record > 0 &&
        offset / kRecordSize + 1 == static_cast<std::uint64_t>(failure_.record)) {
      // Half of the record reaches the disk before it fills, as it does on a real one.
      real_->writeAt(offset, bytes.first(bytes.size() / 2));
      throw Fault(errc::kDiskFull, subject_);
    }
    real_->writeAt(offset, bytes);
  }
  void sync() override { real_->sync(); }
  std::uint64_t size() override { return real_->size(); }
  void truncate(std::uint64_t size) override { real_->truncate(size); }
  bool lock() override { return real_->lock(); }

 private:
  std::unique_ptr<RecordFile> real_;
  const WriteFailure& failure_;
  std::string subject_;
};

// Makes every file the store opens or creates fail as `failure` says at the time of the write.
inline void useFailingFiles(MemoryStore& store, const WriteFailure& failure) {
  store.openFile = [&failure](const std::filesystem::path& path, const std::string& subject) {
    return std::make_unique<FailingRecordFile>(openRecordFile(path, subject), failure, subject);
  };
  store.createTemporary = [&failure](const std::filesystem::path& folder, const std::string& name,
                                     std::filesystem::path& path) {
    return std::make_unique<FailingRecordFile>(createTemporaryRecordFile(folder, name, path),
                                               failure, name);
  };
}

}  // namespace paragon::testing
