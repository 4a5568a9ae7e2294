#pragma once
// PMF files read and written whole, for the command-line tool: no dialog, no open-file state,
// and no trust in the file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_exchange.h"
#include "memfile/memory.h"
#include "memfile/memory_record.h"
#include "platform/record_file.h"

namespace paragon::exchange {

struct PmfContents {
  std::vector<MemoryRecord> records;  // the good ones, each numbered where it stands
  std::vector<RefusedRow> damaged;    // the records left out: their number and reason
  // Channels two records hold, which the programs' load and update refuse.
  std::vector<ChannelTwice> channelsTwice;
  // Whether a program would load the file as it is.
  bool whole() const { return damaged.empty() && channelsTwice.empty(); }
};

// Refuses (kBadFileMode, the reason as its hint) a name that is a FIFO, whose read would wait
// for a writer; anything else is left to the read (which reads a device only so far).
void requirePlainFile(const std::filesystem::path& path);

// Why a record is left out of what is read, or nothing when it is taken.
using RecordRule = std::optional<std::string> (*)(const MemoryRecord&);
// A record the programs read: its channel and frequency are what a record holds (its mode and
// filter may be ones the radio does not know).
std::optional<std::string> decodeProblem(const MemoryRecord& r);

// Reads a PMF file, never more of it than 62 records and one byte, leaving out the records that
// `rule` refuses (by default those that cannot be exported as CSV). A file that is no PMF file
// (a size that is no whole number of records, more than 62 records, no record that is one) is
// refused (kBadFileMode, the reason as its hint); a missing or unreadable file raises its fault.
PmfContents readPmf(const std::filesystem::path& path, RecordRule rule = exportProblem);
// The same of a file's bytes already read; `path` names it in the faults.
PmfContents pmfContents(std::string_view bytes, const std::filesystem::path& path,
                        RecordRule rule = exportProblem);

// An existing plain file at `path` about to be replaced: refused without `replace`, or while
// another program holds it open; otherwise held locked until the returned file goes (none when
// nothing is there, or it is no plain file: a device takes what is written to it).
std::unique_ptr<RecordFile> holdForReplacing(const std::filesystem::path& path, bool replace);

// Writes the records as a new PMF file, whole or not at all; an existing file is replaced
// only when `replace` is set, and never while another program holds it open.
void writePmf(const std::filesystem::path& path, const std::vector<MemoryRecord>& records,
              bool replace);

}  // namespace paragon::exchange
