// paragon-pmf: PARAGON memory files on the command line: list them, and move their channels
// to and from the CSV files of memory-programming tools.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/csv_exchange.h"
#include "exchange/pmf_io.h"
#include "foundations/field_text.h"
#include "memfile/memory_file.h"
#include "platform/fault.h"

#ifndef PARAGON_VERSION
#define PARAGON_VERSION "unknown"
#endif

namespace {

using namespace paragon;
using namespace paragon::exchange;

constexpr const char* kHelp = R"(Usage:
  paragon-pmf list FILE.PMF [--by channel|frequency|record]
  paragon-pmf export FILE.PMF [-o OUT.csv]
  paragon-pmf import IN.csv FILE.PMF [--skip-bad] [--force]
  paragon-pmf --help | --version

PARAGON memory files (PMF, the files of torvek and veltran) on the command line.
  list    prints the records as a table, in channel order unless --by says otherwise
          (the orders of the printed tables)
  export  writes the records as CSV in the columns memory-programming tools read
          (to standard output without -o)
  import  builds a PMF file from such a CSV: any column order, by the header; every
          row is checked as the record form checks it, and every refused row is
          named with its line and reason. Nothing is written unless every row is
          good (--skip-bad writes the good ones); an existing FILE.PMF is replaced
          only with --force, and then in one step.
)";

int usage(const std::string& why) {
  std::fprintf(stderr, "paragon-pmf: %s (try --help)\n", why.c_str());
  return 2;
}

std::string readText(const std::string& path) {
  if (path == "-") {
    std::stringstream s;
    s << std::cin.rdbuf();
    return s.str();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throwErrno(errno ? errno : ENOENT, path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int list(const std::string& file, const std::string& by) {
  std::vector<MemoryRecord> records = readPmf(file);
  if (by != "record") {
    // The same sort as the programs' tables, so that ties come out as they do there.
    MemoryTable table{};
    for (std::size_t i = 0; i < records.size(); ++i) table[i + 1] = records[i];
    const int count = static_cast<int>(records.size());
    sortTable(table, count, by == "frequency" ? SortKey::Frequency : SortKey::Channel);
    for (std::size_t i = 0; i < records.size(); ++i) records[i] = table[i + 1];
  }
  std::printf("Rec  Ch  Frequency  Mode  Filter  Tag\n");
  for (const MemoryRecord& r : records)
    std::printf("%3d  %-2s  %9s  %-4s  %-6s  %s\n", r.recordNumber, r.channel.c_str(),
                (r.mhz + "." + r.khz.substr(0, 3)).c_str(), trimRight(r.mode).c_str(),
                r.xtal.c_str(), trimRight(r.alphaTag).c_str());
  std::printf("%zu of 62 memories used\n", records.size());
  return 0;
}

int exportFile(const std::string& file, const std::string& out) {
  const std::string csv = exportCsv(readPmf(file));
  if (out.empty()) {
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o << csv;
  o.close();
  if (!o) throwErrno(errno ? errno : EIO, out);
  return 0;
}

int importFile(const std::string& csv, const std::string& file, bool skipBad, bool force) {
  const ImportResult result = importCsv(readText(csv));
  if (!result.headerError.empty()) {
    std::fprintf(stderr, "paragon-pmf: %s: %s\n", csv.c_str(), result.headerError.c_str());
    return 1;
  }
  for (const RefusedRow& row : result.refused)
    std::fprintf(stderr, "%s:%d: %s\n", csv.c_str(), row.line, row.reason.c_str());
  if (!result.refused.empty() && !skipBad) {
    std::fprintf(
        stderr,
        "paragon-pmf: %zu row(s) refused; nothing written (--skip-bad writes the good rows)\n",
        result.refused.size());
    return 1;
  }
  writePmf(file, result.records, force);
  std::printf("%s: %zu records written\n", file.c_str(), result.records.size());
  return 0;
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
  if (args.empty()) return usage("say what to do: list, export or import");
  const std::string command = args[0];
  std::vector<std::string> files;
  std::string by = "channel", out;
  bool skipBad = false, force = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (command == "list" && a == "--by" && i + 1 < args.size()) {
      by = args[++i];
      if (by != "channel" && by != "frequency" && by != "record")
        return usage("--by takes channel, frequency or record");
    } else if (command == "export" && a == "-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (command == "import" && a == "--skip-bad") {
      skipBad = true;
    } else if (command == "import" && a == "--force") {
      force = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return usage("unknown option " + a + " for " + command);
    } else {
      files.push_back(a);
    }
  }
  try {
    if (command == "list" && files.size() == 1) return list(files[0], by);
    if (command == "export" && files.size() == 1) return exportFile(files[0], out);
    if (command == "import" && files.size() == 2)
      return importFile(files[0], files[1], skipBad, force);
  } catch (const Fault& f) {
    std::fprintf(stderr, "paragon-pmf: %s\n", f.what());
    return 1;
  }
  if (command != "list" && command != "export" && command != "import")
    return usage("unknown command " + command);
  return usage("wrong number of files for " + command);
}
