#pragma once
// The open PMF file and its two sorted tables, with the file and table operations every
// memory dialog works through.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "memfile/memory_record.h"
#include "platform/fault.h"
#include "platform/record_file.h"

namespace paragon {

// Slots 1 to 62; slot 0 is not used.
using MemoryTable = std::array<MemoryRecord, kMaxRecords + 1>;

struct MemoryFile {
  std::string fileName = std::string(12, ' ');  // as shown, blank-padded to 12
  int recordCount = 0;
  int nextRecord = 1;
  std::filesystem::path path;
  std::unique_ptr<RecordFile> records;  // the open file; none while no file is open
  bool isOpen() const { return records != nullptr; }
  // While a save runs, `records` is a temporary file beside the name, which takes the name only
  // once the last channel is read; the file it will replace stays open and locked meanwhile.
  std::filesystem::path temporaryPath;    // empty when no save runs
  std::unique_ptr<RecordFile> replacing;  // the file of that name, or none
  // A save under a new name holds the name from its start: the empty file created there,
  // locked, which the new file replaces at the end.
  std::unique_ptr<RecordFile> claimed;
  // The replaced file's backup, made before the first key: a second name of it (or a copy,
  // `backupCopy`, where the file system gives one name only), which takes the backup's name
  // at the end; empty when the save keeps no backup.
  std::filesystem::path backupPath;
  std::unique_ptr<RecordFile> backupCopy;
};

// Everything one program keeps of its memory file: the file, its tables and the fields of the
// record being entered.
struct MemoryStore {
  std::filesystem::path dir;  // the current directory of the program
  RecordFileOpener openFile = openRecordFile;
  TemporaryRecordFileCreator createTemporary = createTemporaryRecordFile;
  MemoryFile file;
  MemoryTable channelTable{};
  MemoryTable frequencyTable{};
  EntryFields entryFields;

  MemoryStore() = default;
  explicit MemoryStore(std::filesystem::path d) : dir(std::move(d)) {}
  ~MemoryStore();  // closes the file; a save that did not end leaves no temporary file
  MemoryStore(const MemoryStore&) = delete;
  MemoryStore& operator=(const MemoryStore&) = delete;
};

enum class SortKey { Channel, Frequency };

// Closes the open file, then opens (creating it empty if missing) the named one in the store's
// folder. A name holding "/" would leave that folder and is refused as a bad file name; a file
// that another program holds open is refused (kFileAlreadyOpen, the reason as its hint) and
// the open file stays in use.
void openMemoryFile(MemoryStore& s, const std::string& name);
void closeMemoryFile(MemoryStore& s);
// The two tables read from the file and sorted, without a word on the screen.
void buildTables(MemoryStore& s);
void sortTable(MemoryTable& table, int count, SortKey key);
// The record of that channel, looked up in the channel table and read from the file.
std::optional<MemoryRecord> findChannel(MemoryStore& s, const std::string& channel);
// Writes the entry fields as a new record at the file's end and returns it.
MemoryRecord appendRecord(MemoryStore& s);
// Record n as the file holds it; beyond the last whole record all zero, record number 0.
MemoryRecord readRecord(MemoryStore& s, int n);
void writeRecord(MemoryStore& s, int n, const MemoryRecord& r);
void clearEntry(MemoryStore& s);
// The name a replaced memory file is kept under: "PARAGON.PMF" is kept as "PARAGON.BAK".
std::string backupName(const std::string& name);
// A memory file's name as the programs type it (eight characters) and show it, with its
// extension (twelve).
inline constexpr std::size_t kFileNameTyped = 8;
inline constexpr std::size_t kFileNameWidth = 12;
// Whether `name` is a memory file's as the programs name one and a page may give: up to
// kFileNameTyped letters, digits, '_' or '-', and ".PMF" (any capitals).
bool isMemoryFileName(std::string_view name);
// NAME.PMF, or PARAGON.PMF for an empty name, blank-padded to 12 characters; a name holding
// "/" is refused as a bad file name.
std::string memoryFileName(const std::string& name);

// A new file written whole before it takes its name. beginNewFile closes the open file and makes
// an empty temporary file the open one, under the new name; a file of that name that another
// program holds open is refused (kFileAlreadyOpen) before anything changes. finishNewFile puts
// the records on the disk, keeps the file it replaces as its backup name and gives the new one
// the name: the new file is then the open memory file. abandonNewFile ends a save that failed:
// a file it would have replaced is the open file again, exactly as it was, and the records of a
// save under a new name are kept under that name; it says which in words for the operator.
// `keepBackup` false: the file replaced is not kept (the operator agreed to it after
// BackupRefused).
void beginNewFile(MemoryStore& s, const std::string& name, bool keepBackup = true);
void finishNewFile(MemoryStore& s);
std::string abandonNewFile(MemoryStore& s);
// A refusal a dialog answers with its reason and the name asked again, rather than an error:
// the file is held by another program, is a link, or was made meanwhile under a new name.
bool isFileRefusal(const Fault& f);
// The backup of the file a save would replace cannot be made (its name is a folder, another
// user's file, ...): raised by beginNewFile before anything changed, the reason as the hint;
// the operator may save without one.
class BackupRefused : public Fault {
 public:
  using Fault::Fault;
};
// True when finishNewFile is to keep the file it replaces under its backup name.
bool newFileKeepsBackup(const MemoryStore& s);
bool hasOneDot(std::string_view text);

}  // namespace paragon
