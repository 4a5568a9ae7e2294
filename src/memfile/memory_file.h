#pragma once
// The open PMF file, its two sorted tables and the one record buffer, with the file and
// table operations every memory dialog works through.
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "foundations/ui.h"
#include "memfile/memory_record.h"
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
};

// Everything one program keeps of its memory file.
struct MemoryStore {
  std::filesystem::path dir;  // the current directory of the program
  RecordFileOpener openFile = openRecordFile;
  MemoryFile file;
  MemoryTable channelTable{};
  MemoryTable frequencyTable{};
  MemoryRecord recordBuffer;
  EntryFields entryFields;

  MemoryStore() = default;
  explicit MemoryStore(std::filesystem::path d) : dir(std::move(d)) {}
  MemoryStore(const MemoryStore&) = delete;
  MemoryStore& operator=(const MemoryStore&) = delete;
};

enum class SortKey { Channel, Frequency };

// Closes the open file, then opens (creating it empty if missing) the named one in the store's
// folder. A name holding "/" would leave that folder and is refused as a bad file name.
void openMemoryFile(MemoryStore& s, const std::string& name);
void closeMemoryFile(MemoryStore& s);
void loadTables(Ui& ui, MemoryStore& s);
void sortTable(MemoryTable& table, int count, SortKey key);
bool findChannel(MemoryStore& s, const std::string& channel);
void appendRecord(MemoryStore& s);
void readRecord(MemoryStore& s, int n);
void writeRecord(MemoryStore& s, int n);
void clearEntry(MemoryStore& s);
// The name a replaced memory file is kept under: "PARAGON.PMF" is kept as "PARAGON.BAK".
std::string backupName(const std::string& name);
// Moves the named memory file aside to its backup name, replacing an older backup at once.
void keepBackup(MemoryStore& s, const std::string& name);
bool hasOneDot(std::string_view text);

}  // namespace paragon
