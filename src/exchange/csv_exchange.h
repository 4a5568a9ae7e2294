#pragma once
// Memory channels as the CSV files that memory-programming tools exchange: one row a channel,
// the columns by their header names.
#include <string>
#include <string_view>
#include <vector>

#include "memfile/memory_record.h"

namespace paragon::exchange {

// The header the tools read, in their order.
inline constexpr std::string_view kCsvHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// The records as CSV with that header, one row each in the order given, CR LF line ends.
std::string exportCsv(const std::vector<MemoryRecord>& records);

struct RefusedRow {
  int line;  // the line of the CSV text, from 1
  std::string reason;
};

struct ImportResult {
  std::vector<MemoryRecord> records;  // numbered 1 to n in the order of the rows kept
  std::vector<RefusedRow> refused;
  std::string headerError;  // the file cannot be read at all: a column is missing
};

// Reads the rows with the record form's checks: channel 00 to 61 and unique, frequency in the
// radio's range, a mode the radio has, the filter from Comment or the mode's usual one, the
// tag upper-cased and cut to seven of the characters the radio shows.
ImportResult importCsv(std::string_view text);

// Splits CSV text into rows of fields: quoted fields may hold commas, quotes ("") and line
// ends; CR LF and LF both end a row; a UTF-8 byte-order mark at the start is skipped. Each row
// carries the line it starts on.
struct CsvRow {
  int line;
  std::vector<std::string> fields;
};
std::vector<CsvRow> parseCsv(std::string_view text);

}  // namespace paragon::exchange
