// paragon-pmf: PARAGON memory files on the command line: list them, and move their channels
// to and from the CSV files of memory-programming tools.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "exchange/csv_exchange.h"
#include "exchange/pmf_io.h"
#include "foundations/field_text.h"
#include "memfile/memory_compare.h"
#include "memfile/memory_file.h"
#include "memfile/radio_values.h"
#include "memfile/record_check.h"
#include "platform/fault.h"
#include "platform/whole_file.h"

#ifndef PARAGON_VERSION
// Used only when the build defines no PARAGON_VERSION; --version then prints "paragon-pmf
// unknown".
#define PARAGON_VERSION "unknown"
#endif

namespace {

using namespace paragon;
using namespace paragon::exchange;

// Printed as it stands with fputs, so a percent sign in it would need no doubling. The options and
// exit statuses it names are those main and the command functions below carry out, so a change
// there belongs here too.
constexpr const char* kHelp = R"(Usage:
  paragon-pmf list FILE.PMF [--by channel|frequency|record]
  paragon-pmf export FILE.PMF [-o OUT.csv [--force]]
  paragon-pmf import IN.csv FILE.PMF [--skip-bad] [--force] [--quiet]
  paragon-pmf diff A B [--quiet]
  paragon-pmf --help | --version

PARAGON memory files (PMF, the files of torvek and veltran) on the command line.
  list    prints the records as a table, in channel order unless --by says otherwise
          (the orders of the printed tables)
  export  writes the records as CSV in the columns memory-programming tools read
          (to standard output without -o); an existing OUT.csv is replaced only with
          --force, never while a program holds it open, and never a memory file
  import  builds a PMF file from such a CSV: any column order, by the header, commas
          or semicolons (a decimal comma then in Frequency), "#" lines skipped; every
          row is checked as the record form checks it, and every refused row is
          named with its line and all its reasons. Nothing is written unless every
          row is good (--skip-bad writes the good ones, and still exits 1); an
          existing FILE.PMF is replaced only with --force, never while a program
          holds it open, and then in one step. What a memory cannot keep of a row
          kept (a name's accents and signs, a comment) is said in a notice on
          standard error (--quiet leaves them out).
  diff    compares the memories of two files (each a PMF file, or a CSV as import
          reads it) channel by channel, as a load would leave the radio: one line a
          channel that differs, in channel order, field by field ("channel 05:
          frequency 07.0400 in A.PMF, 07.0410 in B.PMF"). Exit status 0 when they
          hold the same memories, 1 when they differ, 2 on trouble; --quiet prints
          nothing.

A memory keeps its frequency to 100 Hz, one of the modes USB, LSB, CW, AM, FM,
RTTY and one of the filters 6.0, 2.4, 1.8, .50, .25 (the CSV's Comment: "filter
2.4"), and no duplex, tone or skip. Exit status: 0 when all went, 1 when a record
or row was left out or refused or a file could not be read or written, 2 for a
wrong argument.
)";

// Returns the status for a wrong argument, so that main can end with "return usage(...)" in one
// step.
int usage(const std::string& why) {
  std::fprintf(stderr, "paragon-pmf: %s (try --help)\n", why.c_str());
  return 2;
}

// A CSV of 62 memories is a few kilobytes: a larger input is no such CSV.
constexpr std::size_t kMostCsvBytes = 16u << 20;

void say(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// Capitals do not matter, as both sides are raised first: "a.pmf" ends with ".PMF". The length
// test must come first, because for a shorter text such as "PMF" the unsigned subtraction would
// wrap and substr would throw.
bool endsWith(const std::string& text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return upperCase(text.substr(text.size() - end.size())) == upperCase(std::string(end));
}

// Gives the whole CSV text from a file, or from standard input for "-". Both ways end at the same
// size test, which throws a Fault for the caller's catch to report.
std::string readText(const std::string& path) {
  std::string text;
  if (path == "-") {
    char buffer[65536];
    // The last block is usually short, which makes read fail although bytes arrived; gcount keeps
    // them. For 70000 bytes the first read gives 65536, the second fails with 4464 still to
    // append, and the third gives 0 and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
      text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
      // Stops an endless input at most one buffer past the limit instead of filling memory.
      if (text.size() > kMostCsvBytes) break;
    }
  } else {
    // The bound is one byte above kMostCsvBytes, the smallest size the test below refuses.
    text = readWholeFile(path, kMostCsvBytes + 1);
  }
  if (text.size() > kMostCsvBytes)
    throw Fault(errc::kBadFileMode, path, "larger than 16 MB: no CSV of 62 memories is that large");
  return text;
}

// The records the file holds, each damaged one named and left out.
PmfContents readChecked(const std::string& file) {
  // Damage does not stop the reading: it is told on standard error, and callers ask whole() to
  // decide their exit status or whether to go on.
  PmfContents contents = readPmf(file);
  // RefusedRow is shared with the CSV import; here its line member carries a record number.
  for (const RefusedRow& d : contents.damaged)
    say(shownControls(file) + ": record " + std::to_string(d.line) + " left out: " + d.reason);
  // Both records of such a channel stay in the contents; this only tells of them.
  for (const ChannelTwice& t : contents.channelsTwice)
    say(shownControls(file) + ": channel " + twoDigits(t.channel) + " is in records " +
        std::to_string(t.first) + " and " + std::to_string(t.second) +
        ": a load or an update of the file is refused");
  return contents;
}

int list(const std::string& file, const std::string& by) {
  PmfContents contents = readChecked(file);
  std::vector<MemoryRecord>& records = contents.records;
  // With "record" the order readPmf gave is kept and no table is needed.
  if (by != "record") {
    // The same sort as the programs' tables, so that ties come out as they do there.
    MemoryTable table{};
    // The table counts from 1, so record i goes to slot i + 1 and slot 0 stays as initialised; the
    // copy back after the sort uses the same shift.
    for (std::size_t i = 0; i < records.size(); ++i) table[i + 1] = records[i];
    const int count = static_cast<int>(records.size());
    // main lets only three words through, so whatever is not "frequency" here is "channel".
    sortTable(table, count, by == "frequency" ? SortKey::Frequency : SortKey::Channel);
    for (std::size_t i = 0; i < records.size(); ++i) records[i] = table[i + 1];
  }
  std::string out = "Rec  Ch  Frequency  Mode  Filter  Tag\n";
  for (const MemoryRecord& r : records) {
    char line[128];
    // The widths are minimums: an mhz of "07" and a khz of "0400" give "07.0400", padded on the
    // left to nine characters. A line longer than the buffer is cut, not written past its end.
    std::snprintf(line, sizeof line, "%3d  %-2s  %9s  %-4s  %-6s  %s\n", r.recordNumber,
                  r.channel.c_str(), (r.mhz + "." + r.khz).c_str(), trimRight(r.mode).c_str(),
                  r.xtal.c_str(), trimRight(r.alphaTag).c_str());
    out += line;
  }
  out += std::to_string(records.size()) + " of 62 memories used\n";
  writeStandardOutput(out);
  return contents.whole() ? 0 : 1;
}

// Returns 1 when the memory file was not whole, even though the CSV of the remaining records has
// been written.
int exportFile(const std::string& file, const std::string& out, bool force) {
  const bool toStandardOutput = out.empty() || out == "-";
  // A memory file is never written over with CSV text, and no file is replaced unasked.
  if (!toStandardOutput && endsWith(out, ".PMF")) {
    say("paragon-pmf: " + shownControls(out) +
        " is a memory file's name: the CSV goes to a .csv file (-o OUT.csv)");
    return 1;
  }
  // A device (a printer's, /dev/stdout) takes the text as it stands.
  const bool toDevice = !toStandardOutput && fileExists(out) && !isRegularFile(out);
  // Taken before the memory file is read, so that a refused output stops the export first. Nothing
  // reads held afterwards: it stays in scope so that it lasts until the output has been written.
  const auto held = toStandardOutput || toDevice ? nullptr : holdForReplacing(out, force);
  const PmfContents contents = readChecked(file);
  const std::string csv = exportCsv(contents.records);
  if (toStandardOutput)
    writeStandardOutput(csv);
  else
    writeOutputFile(out, csv);
  return contents.whole() ? 0 : 1;
}

// Why the programs' open dialogs cannot reach a file of that name: they take up to eight
// characters, the console keeps only letters and digits of them, and both add ".PMF" (any
// capitals match). Empty when they can.
std::string untypedName(const std::string& path) {
  // Only the last part of the path counts; the directories play no role in the check.
  const std::string name = std::filesystem::path(path).filename().string();
  if (!endsWith(name, ".PMF"))
    return "torvek and veltran open only names ending in .PMF: " + shownControls(name) +
           " cannot be opened there";
  // The test above guarantees the four characters taken off here.
  const std::string stem = name.substr(0, name.size() - 4);
  // Repeats what the dialogs do to a typed name. "my-memories-2.PMF" has the stem "my-memories-2";
  // its first eight characters raised are "MY-MEMOR", and without the hyphen "MYMEMOR" is left.
  std::string typed = upperCase(stem.substr(0, 8));
  keepOnly(typed, std::string(kLettersAndBlank) + std::string(kDigits));
  typed = trimRight(typed);
  // Compared with the whole stem, not its first eight characters, so that a name too long, a
  // dropped sign or a blank at the end all show up as a difference.
  if (typed == upperCase(stem)) return {};
  return "torvek and veltran take names of up to eight letters and digits: " + shownControls(name) +
         " cannot be typed in their open dialogs (typed there, it opens " +
         (typed.empty() ? std::string("PARAGON") : typed) + ".PMF)";
}

// The order of the steps matters: every test that can refuse the import comes before writePmf, so
// a refusal leaves FILE.PMF as it was.
int importFile(const std::string& csv, const std::string& file, bool skipBad, bool force,
               bool quiet) {
  // Either name alone is enough to stop. A CSV name of "-" passes, so standard input can be
  // imported.
  if (endsWith(csv, ".PMF") || endsWith(file, ".csv")) {
    say("paragon-pmf: " + shownControls(csv) + " and " + shownControls(file) +
        " look swapped: the CSV comes first (paragon-pmf import IN.csv FILE.PMF)");
    return 1;
  }
  // Refused before the CSV is read, so that no notice of its rows comes first.
  (void)holdForReplacing(file, force);
  const std::string text = readText(csv);
  // The search covers the string's full length, so a NUL in the middle is found too.
  if (text.find('\0') != std::string::npos) {
    say("paragon-pmf: " + shownControls(csv) +
        " is no CSV: it holds NUL bytes (is it a memory file? the CSV comes first)");
    return 1;
  }
  const ImportResult result = importCsv(text);
  if (!result.headerError.empty()) {
    say("paragon-pmf: " + shownControls(csv) + ": " + result.headerError);
    return 1;
  }
  // Refused rows are named even with --quiet, which silences only the notices below.
  for (const RefusedRow& row : result.refused)
    say(shownControls(csv) + ":" + std::to_string(row.line) + ": " + row.reason);
  if (!quiet) {
    for (const ImportNotice& n : result.notices)
      say(shownControls(csv) + ":" + std::to_string(n.line) + ": " + n.text);
    for (const std::string& n : result.fileNotices) say(shownControls(csv) + ": " + n);
  }
  // Without --skip-bad a single refused row stops the import here, after all of them have been
  // named.
  if (!result.refused.empty() && !skipBad) {
    say("paragon-pmf: " + std::to_string(result.refused.size()) +
        " row(s) refused; nothing written (--skip-bad writes the good rows)");
    return 1;
  }
  // Reached by a CSV with a header and no rows, or with --skip-bad when every row was refused.
  if (result.records.empty()) {
    say("paragon-pmf: no row is left to write; nothing written");
    return 1;
  }
  // The earlier holdForReplacing result was discarded, so that call served only as an early check;
  // force is passed again for the replacement itself.
  writePmf(file, result.records, force);
  writeStandardOutput(shownControls(file) + ": " + std::to_string(result.records.size()) +
                      " records written\n");
  // Said after the file is written, as a hint only: the exit status does not depend on it.
  if (const std::string why = untypedName(file); !why.empty()) say("paragon-pmf: " + why);
  return result.refused.empty() ? 0 : 1;
}

// The memories a file holds, by channel, as a load of it leaves the radio: a later record for a
// channel replaces an earlier one. A CSV is read as import reads it; a row it refuses is trouble.
std::optional<std::array<std::optional<MemoryRecord>, kLastChannel + 1>> memoriesOf(
    const std::string& file) {
  // An empty result means trouble that has already been told on standard error; diff turns it into
  // status 2.
  std::vector<MemoryRecord> records;
  // The name alone decides: whatever does not end in ".csv" is read as a memory file, "-"
  // included.
  if (endsWith(file, ".csv")) {
    requirePlainFile(file);
    const ImportResult result = importCsv(readText(file));
    if (!result.headerError.empty()) {
      say("paragon-pmf: " + shownControls(file) + ": " + result.headerError);
      return std::nullopt;
    }
    for (const RefusedRow& row : result.refused)
      say(shownControls(file) + ":" + std::to_string(row.line) + ": " + row.reason);
    // Stricter than import with --skip-bad: a row left out would otherwise look like a difference
    // between the files.
    if (!result.refused.empty()) return std::nullopt;
    records = result.records;
  } else {
    PmfContents contents = readChecked(file);
    if (!contents.whole()) return std::nullopt;
    records = std::move(contents.records);
  }
  std::array<std::optional<MemoryRecord>, kLastChannel + 1> byChannel;
  // The channel is the index, so it must lie between 0 and kLastChannel; the array has one slot
  // more than kLastChannel because channel 00 counts.
  for (const MemoryRecord& r : records)
    byChannel[static_cast<std::size_t>(fromRecord(r).memory.channel)] = r;
  return byChannel;
}

// Catches Fault itself, because main's handler returns 1, which for this command means that the
// memories differ.
int diff(const std::string& a, const std::string& b, bool quiet) {
  try {
    // Both files are read before either result is tested, so that refused rows or damaged records
    // in both are told in one run.
    const auto inA = memoriesOf(a);
    const auto inB = memoriesOf(b);
    if (!inA || !inB) return 2;
    bool differ = false;
    std::string out;
    for (int channel = 0; channel <= kLastChannel; ++channel) {
      const auto& ra = (*inA)[static_cast<std::size_t>(channel)];
      const auto& rb = (*inB)[static_cast<std::size_t>(channel)];
      // A channel missing from one file is compared as a default Memory, so its fields show up as
      // differences against the other file's memory.
      const auto fields = differences(ra ? fromRecord(*ra).memory : Memory{},
                                      rb ? fromRecord(*rb).memory : Memory{},
                                      "in " + shownControls(a), "in " + shownControls(b));
      if (fields.empty()) continue;
      differ = true;
      out += shownControls(channelDifference(twoDigits(channel), fields)) + "\n";
    }
    // The lines are gathered first, so trouble met on the way leaves nothing on standard output.
    if (!quiet) writeStandardOutput(out);
    return differ ? 1 : 0;
  } catch (const Fault& f) {
    say("paragon-pmf: " + shownControls(f.what()));
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("paragon-pmf %s\n", PARAGON_VERSION);
    return 0;
  }
  if (args.empty()) return usage("say what to do: list, export, import or diff");
  const std::string command = args[0];
  std::vector<std::string> files;
  std::string by = "channel", out;
  bool skipBad = false, force = false, quiet = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that takes a value matches only when an argument follows. A trailing "--by" falls
    // through to the unknown-option branch, while "-o -" takes the "-" as its value.
    if (command == "list" && a == "--by" && i + 1 < args.size()) {
      by = args[++i];
      if (by != "channel" && by != "frequency" && by != "record")
        return usage("--by takes channel, frequency or record");
    } else if (command == "export" && a == "-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (command == "import" && a == "--skip-bad") {
      skipBad = true;
    } else if ((command == "import" || command == "export") && a == "--force") {
      force = true;
    } else if ((command == "import" || command == "diff") && a == "--quiet") {
      quiet = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      // A lone "-" is let through as a file name. An option of another command ends here as well,
      // such as --force with list.
      return usage("unknown option " + a + " for " + std::string(command));
    } else {
      files.push_back(a);
    }
  }
  try {
    // Each command runs only with its exact number of files; otherwise control drops to the usage
    // errors at the end.
    if (command == "list" && files.size() == 1) return list(files[0], by);
    if (command == "export" && files.size() == 1) return exportFile(files[0], out, force);
    if (command == "import" && files.size() == 2)
      return importFile(files[0], files[1], skipBad, force, quiet);
    if (command == "diff" && files.size() == 2) return diff(files[0], files[1], quiet);
  } catch (const Fault& f) {
    say("paragon-pmf: " + shownControls(f.what()));
    return 1;
  } catch (const std::bad_alloc&) {
    say("paragon-pmf: out of memory");
    return 1;
  }
  // Tells a misspelt command from a known one given the wrong number of files.
  if (command != "list" && command != "export" && command != "import" && command != "diff")
    return usage("unknown command " + command);
  return usage("wrong number of files for " + command);
}
