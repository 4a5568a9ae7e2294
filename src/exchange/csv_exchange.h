#pragma once
// Memory channels as the CSV files that memory-programming tools and spreadsheets exchange: one
// row a channel, the columns by their header names. Every value either arrives exactly or is
// refused with its line and reason; what a memory cannot keep is said in a notice.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memfile/memory.h"
#include "memfile/memory_record.h"

namespace paragon::exchange {

// The header the tools read, in their order.
inline constexpr std::string_view kCsvHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// Why a record cannot be exported (or typed into the radio), or nothing: the load's checks,
// and a mode, filter and tag of the radio's own.
std::optional<std::string> exportProblem(const MemoryRecord& r);

// The records as CSV with that header, each decoded into its memory, one row each in the order
// given, CR LF line ends; every record must pass exportProblem. Columns a memory has no value for
// carry the value the tools write for a memory without it, so that they read every row.
std::string exportCsv(const std::vector<MemoryRecord>& records);

// The frequency of a memory in MHz to the hertz, as the tools write it: "5.330500".
std::string csvFrequency(const Memory& m);

// Splits CSV text into rows of fields (RFC 4180): quoted fields may hold the separator, quotes
// ("") and line ends; CR LF and LF both end a row; a UTF-8 byte-order mark at the start is
// skipped, and so are lines starting with "#". The separator is the comma, or the semicolon
// when the header has more of them than commas (as spreadsheets write CSV in many countries).
// Each row carries the line it starts on.
struct CsvRow {
  int line;
  std::vector<std::string> fields;
};
struct CsvText {
  std::vector<CsvRow> rows;
  char separator = ',';
  std::string error;  // a quote left open at the end, with the line where it began
};
CsvText parseCsv(std::string_view text);

struct RefusedRow {
  int line;            // the line of the CSV text, from 1
  std::string reason;  // every reason of the row, "; " between them
};

struct ImportNotice {
  int line;
  std::string text;  // what the memory keeps of the row where it cannot keep it all
};

struct ImportResult {
  std::vector<MemoryRecord> records;  // numbered 1 to n in the order of the rows kept
  std::vector<int> recordLines;       // the line of the CSV text each record was read from
  std::vector<RefusedRow> refused;
  std::vector<ImportNotice> notices;
  std::vector<std::string> fileNotices;  // of the whole file: its code page, names capitalised
  std::string headerError;  // the file cannot be read at all: no header, a column missing
};

// Reads the rows with the record form's checks: channel 00 to 61 and unique, the frequency in
// the radio's range to the 100 Hz a memory holds, a mode the radio has, nothing the memory
// cannot hold (a duplex, a tone, a skip), the filter from Comment or the mode's usual one, the
// tag from the name.
ImportResult importCsv(std::string_view text);

}  // namespace paragon::exchange
