// The real paragon-pmf program: its commands, their output and their exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/vterm_session.h"
#include "platform/record_file.h"

namespace paragon::e2e {
namespace {

struct Outcome {
  int status;
  std::string out;  // standard output and standard error together
};

Outcome run(const std::string& dir, const std::string& args) {
  const std::string command =
      "cd '" + dir + "' && '" + binary("paragon-pmf") + "' " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  Outcome r{-1, {}};
  char buf[512];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A memory file that a program holds open is not replaced under it, --force or not.
TEST(ParagonPmf, AnImportOntoAFileInUseIsRefused) {
  TempDir dir;
  std::ofstream(dir.path + "/in.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                         "7,CQ DX,14.230000,USB,\n";
  const std::string before(24, 'x');
  std::ofstream(dir.path + "/RADIO.PMF", std::ios::binary) << before;
  auto held = openRecordFile(dir.path + "/RADIO.PMF", "RADIO.PMF");  // as torvek holds it
  ASSERT_TRUE(held->lock());
  const Outcome r = run(dir.path, "import --force in.csv RADIO.PMF");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("RADIO.PMF is open in another program"), std::string::npos) << r.out;
  EXPECT_EQ(readFile(dir.path + "/RADIO.PMF"), before);
}

// A file written under a name the programs' open dialogs cannot type is warned about, with the
// name typing it would open; a name they can type, whatever its capitals, is not.
TEST(ParagonPmf, AnImportNamesWhatTheProgramsCannotOpen) {
  TempDir dir;
  std::ofstream(dir.path + "/in.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                         "7,CQ DX,14.230000,USB,\n";
  struct Case {
    const char* file;
    const char* warning;  // empty: none
  };
  for (const Case& c : {Case{"fieldday.pmf", ""}, Case{"RADIO.PMF", ""},
                        Case{"field-day-2026.pmf", "(typed there, it opens FIELDDA.PMF)"},
                        Case{"radio.dat", "open only names ending in .PMF"}}) {
    const Outcome r = run(dir.path, std::string("import in.csv ") + c.file);
    EXPECT_EQ(r.status, 0) << c.file << r.out;
    if (*c.warning == 0)
      EXPECT_EQ(r.out.find("paragon-pmf:"), std::string::npos) << r.out;
    else
      EXPECT_NE(r.out.find(c.warning), std::string::npos) << r.out;
  }
}

// diff compares two files channel by channel, a PMF file or a CSV on either side, and says
// with its status whether they hold the same memories.
// A PMF the programs did not write may hold a channel twice, which a load and an update refuse:
// list and export name both records and end with 1, diff (which compares what a load would
// leave) refuses the file with 2.
TEST(ParagonPmf, AChannelTwoRecordsHoldIsNamed) {
  TempDir dir;
  std::string bytes;
  for (const char* fields :
       {"07142300USB 2.4CQ DX  ", "02071500CW  .50       ", "07212000CW  .50SECOND "})
    bytes += std::string(1, static_cast<char>(bytes.size() / 24 + 1)) + '\0' + fields;
  std::ofstream(dir.path + "/TWICE.PMF", std::ios::binary) << bytes;
  const std::string named =
      "TWICE.PMF: channel 07 is in records 1 and 3: a load or an update of the file is refused\n";
  const Outcome list = run(dir.path, "list TWICE.PMF");
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.out.rfind(named, 0), 0u) << list.out;
  EXPECT_NE(list.out.find("3 of 62 memories used"), std::string::npos) << list.out;
  const Outcome out = run(dir.path, "export TWICE.PMF -o twice.csv");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.out, named);
  const Outcome diff = run(dir.path, "diff TWICE.PMF twice.csv");
  EXPECT_EQ(diff.status, 2);
  EXPECT_EQ(diff.out.rfind(named, 0), 0u) << diff.out;
}

TEST(ParagonPmf, DiffNamesEachChannelThatDiffers) {
  TempDir dir;
  std::ofstream(dir.path + "/a.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                        "7,CQ DX,14.230000,USB,\n"
                                        "3,Net,7.040000,CW,filter 1.8\n";
  std::ofstream(dir.path + "/b.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                        "7,CQ DX,14.230100,LSB,\n"
                                        "5,Net,7.040000,CW,filter 1.8\n";
  ASSERT_EQ(run(dir.path, "import a.csv A.PMF").status, 0);
  ASSERT_EQ(mkfifo((dir.path + "/FIFO.PMF").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir.path + "/fifo.csv").c_str(), 0600), 0);
  struct Case {
    const char* args;
    int status;
    const char* out;
  };
  for (const Case& c : {
           Case{"diff A.PMF a.csv", 0, ""},
           Case{"diff A.PMF b.csv", 1,
                "channel 03: empty in b.csv\n"
                "channel 05: empty in A.PMF\n"
                "channel 07: frequency 14.2300 in A.PMF, 14.2301 in b.csv; mode USB in A.PMF, LSB "
                "in b.csv\n"},
           Case{"diff --quiet A.PMF b.csv", 1, ""},
           Case{"diff A.PMF MISSING.PMF", 2, "paragon-pmf: MISSING.PMF: file not found\n"},
           // A FIFO with no writer is refused, not waited on.
           Case{"diff A.PMF FIFO.PMF", 2,
                "paragon-pmf: FIFO.PMF: bad file mode (FIFO.PMF is not a regular file (a FIFO): it "
                "is read only from a plain file)\n"},
           Case{"diff fifo.csv A.PMF", 2,
                "paragon-pmf: fifo.csv: bad file mode (fifo.csv is not a regular file (a FIFO): it "
                "is read only from a plain file)\n"},
       }) {
    const Outcome r = run(dir.path, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
}

TEST(ParagonPmf, ImportListExportAndTheRefusals) {
  TempDir dir;
  std::ofstream(dir.path + "/in.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                         "7,CQ DX,14.230000,USB,\n"
                                         "3,Net,7.040000,CW,filter 1.8\n";
  Outcome r = run(dir.path, "import in.csv A.PMF");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "in.csv: 1 name was put in capitals, as a tag is\nA.PMF: 2 records written\n");
  EXPECT_EQ(readFile(dir.path + "/A.PMF"), std::string("\x01\x00"
                                                       "07142300USB 2.4CQ DX  "
                                                       "\x02\x00"
                                                       "03070400CW  1.8NET    ",
                                                       48));
  r = run(dir.path, "list A.PMF");
  EXPECT_EQ(r.out,
            "Rec  Ch  Frequency  Mode  Filter  Tag\n"
            "  2  03    07.0400  CW    1.8     NET\n"
            "  1  07    14.2300  USB   2.4     CQ DX\n"
            "2 of 62 memories used\n");
  r = run(dir.path, "list A.PMF --by record");
  EXPECT_NE(r.out.find("Tag\n  1  07"), std::string::npos) << r.out;
  r = run(dir.path, "export A.PMF -o out.csv");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(dir.path + "/out.csv").substr(0, 9), "Location,");
  // An export replaces an existing file only with --force, never one a program holds open,
  // and never writes over a memory file.
  std::ofstream(dir.path + "/out.csv") << "the operator's own";
  r = run(dir.path, "export A.PMF -o out.csv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("give --force to replace it"), std::string::npos) << r.out;
  EXPECT_EQ(readFile(dir.path + "/out.csv"), "the operator's own");
  {
    auto held = openRecordFile(dir.path + "/out.csv", "out.csv");
    ASSERT_TRUE(held->lock());
    r = run(dir.path, "export A.PMF -o out.csv --force");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("out.csv is open in another program"), std::string::npos) << r.out;
  }
  r = run(dir.path, "export A.PMF -o out.csv --force");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(dir.path + "/out.csv").substr(0, 9), "Location,");
  const std::string memories = readFile(dir.path + "/A.PMF");
  for (const char* name : {"A.PMF", "new.pmf"}) {
    r = run(dir.path, std::string("export A.PMF --force -o ") + name);
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_NE(r.out.find("is a memory file's name"), std::string::npos) << r.out;
  }
  EXPECT_EQ(readFile(dir.path + "/A.PMF"), memories);

  // An existing file is kept without --force, refused before the CSV is read (no notice of
  // its rows comes first); bad rows are named and nothing is written.
  std::ofstream(dir.path + "/noisy.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                            "9,Zürich,7.1,CW,\n";
  r = run(dir.path, "import noisy.csv A.PMF");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.find("noisy.csv:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("give --force to replace it"), std::string::npos) << r.out;
  std::ofstream(dir.path + "/bad.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                          "9,OK,7.1,CW,\n"
                                          "62,X,7.1,CW,\n"
                                          "10,Y,30,CW,\n";
  r = run(dir.path, "import bad.csv B.PMF");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "bad.csv:3: Location: 62 is outside the channels 0 to 61\n"
            "bad.csv:4: Frequency: 30 MHz is outside the radio's 0.1 to 29.9999 MHz\n"
            "paragon-pmf: 2 row(s) refused; nothing written (--skip-bad writes the good rows)\n");
  EXPECT_FALSE(std::ifstream(dir.path + "/B.PMF").good());
  // The good rows are written, and the status still says rows were refused.
  r = run(dir.path, "import bad.csv B.PMF --skip-bad");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(readFile(dir.path + "/B.PMF").size(), 24u);
  // No row left: no file.
  std::ofstream(dir.path + "/none.csv") << "Location,Name,Frequency,Mode,Comment\n62,X,7.1,CW,\n";
  r = run(dir.path, "import none.csv C.PMF --skip-bad");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/C.PMF"));
  // Swapped arguments say so.
  r = run(dir.path, "import A.PMF out.csv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("look swapped: the CSV comes first"), std::string::npos) << r.out;
}

// Our own reader of the tools' generic CSV, written from its published column rules: 21
// columns in the header's order; Location a whole number; Frequency in MHz with six decimals;
// Duplex empty, +, - or split; Tone empty or a tone mode; the tone codes numbers; Mode one of
// the tools' names; TStep a number in kHz; Power a number and a unit; the D-STAR columns empty.
std::vector<std::vector<std::string>> readToolCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (!quoted && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

TEST(ParagonPmf, AnExportReadsAsTheToolsReadIt) {
  TempDir dir;
  std::ofstream(dir.path + "/in.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                         "7,CQ DX,14.2305,USB,\n"
                                         "3,\"Net, 40\",7.040000,CW,filter 1.8\n"
                                         "61,Beacon,28.9990,RTTY,filter .25\n";
  ASSERT_EQ(run(dir.path, "import --quiet in.csv A.PMF").status, 0);
  const Outcome r = run(dir.path, "export A.PMF");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto rows = readToolCsv(r.out);
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(rows[0].size(), 21u);
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < rows[0].size(); ++i) column[rows[0][i]] = i;
  const std::set<std::string> modes = {"USB", "LSB", "CW", "AM", "FM", "RTTY"};
  for (std::size_t n = 1; n < rows.size(); ++n) {
    const auto& row = rows[n];
    ASSERT_EQ(row.size(), 21u) << n;
    const auto at = [&](const char* name) { return row[column.at(name)]; };
    EXPECT_TRUE(std::regex_match(at("Location"), std::regex("[0-9]+"))) << n;
    EXPECT_TRUE(std::regex_match(at("Frequency"), std::regex("[0-9]+\\.[0-9]{6}"))) << n;
    EXPECT_EQ(at("Duplex"), "");
    EXPECT_EQ(at("Tone"), "");
    for (const char* tone : {"rToneFreq", "cToneFreq"})
      EXPECT_TRUE(std::regex_match(at(tone), std::regex("[0-9]+\\.[0-9]"))) << tone;
    for (const char* code : {"DtcsCode", "RxDtcsCode"})
      EXPECT_TRUE(std::regex_match(at(code), std::regex("[0-9]{3}"))) << code;
    EXPECT_TRUE(std::regex_match(at("DtcsPolarity"), std::regex("[NR]{2}")));
    EXPECT_EQ(at("CrossMode"), "Tone->Tone");
    EXPECT_TRUE(modes.count(at("Mode"))) << at("Mode");
    EXPECT_TRUE(std::regex_match(at("TStep"), std::regex("[0-9]+\\.[0-9]+")));
    EXPECT_EQ(at("Skip"), "");
    EXPECT_TRUE(std::regex_match(at("Power"), std::regex("[0-9.]+W"))) << at("Power");
    for (const char* dstar : {"URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"}) EXPECT_EQ(at(dstar), "");
  }
  EXPECT_EQ(rows[2][column["Name"]], "NET  40");  // in the file's order: 7, 3, 61
  EXPECT_EQ(rows[1][column["Frequency"]], "14.230500");
  EXPECT_EQ(rows[3][column["Comment"]], "filter .25");
}

// A file in the form the tools save (CRLF, "#" lines, every column, 50W) imports whole.
TEST(ParagonPmf, AFileAsTheToolsSaveItImports) {
  TempDir dir;
  std::ofstream(dir.path + "/tool.csv", std::ios::binary)
      << "# channels for the PARAGON\r\n"
         "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
         "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
         "0,WWV,10.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,50W,,,,,\r\n"
         "1,80M SSB,3.750000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,LSB,5.00,,50W,,,,,\r\n";
  const Outcome r = run(dir.path, "import tool.csv T.PMF");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(dir.path + "/T.PMF"), std::string("\x01\x00"
                                                       "00100000AM  6.0WWV    "
                                                       "\x02\x00"
                                                       "01037500LSB 2.480M SSB",
                                                       48));
}

// Outputs that fail, inputs that are no such files: a message and status 1, never a success,
// and no half file.
TEST(ParagonPmf, FailuresAreNeverASuccess) {
  TempDir dir;
  std::ofstream(dir.path + "/in.csv") << "Location,Name,Frequency,Mode,Comment\n7,A,7.1,CW,\n";
  ASSERT_EQ(run(dir.path, "import in.csv A.PMF").status, 0);
  Outcome r = run(dir.path, "export A.PMF -o /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("disk full"), std::string::npos) << r.out;
  r = run(dir.path, "export A.PMF > /dev/full");
  EXPECT_EQ(r.status, 1) << r.out;
  r = run(dir.path, "list A.PMF | true");
  EXPECT_EQ(r.status, 0);  // the pipe's status is the reader's: the writer's is asked below
  const std::string command = "cd '" + dir.path + "' && (sleep 0.2; '" + binary("paragon-pmf") +
                              "' export A.PMF; echo $? > status) | true";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(dir.path + "/status"), "1\n");
  std::ofstream(dir.path + "/text.PMF") << "this is no memory file at all, but text.\n";
  r = run(dir.path, "list text.PMF");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("is no PMF file"), std::string::npos) << r.out;
  r = run(dir.path, "list /dev/zero");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("larger than the 62 records"), std::string::npos) << r.out;
  std::ofstream(dir.path + "/nul.csv", std::ios::binary) << std::string("Loc\0ation\n", 10);
  r = run(dir.path, "import nul.csv N.PMF");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("holds NUL bytes"), std::string::npos) << r.out;
}

TEST(ParagonPmf, ArgumentsItDoesNotKnowAreRefusedWithStatusTwo) {
  TempDir dir;
  for (const char* args :
       {"", "frobnicate A.PMF", "list", "list A.PMF --by colour", "export A.PMF --wide"})
    EXPECT_EQ(run(dir.path, args).status, 2) << args;
  EXPECT_EQ(run(dir.path, "--version").out, "paragon-pmf 1.0.0\n");
  EXPECT_EQ(run(dir.path, "list MISSING.PMF").status, 1);
}

TEST(Programs, EveryProgramAnswersHelpAndVersionAndRefusesOtherArguments) {
  TempDir dir;
  for (const char* program : {"torvek", "veltran", "kalibro", "paragon-sim", "paragon-pmf"}) {
    const auto status = [&](const std::string& args) {
      const int st =
          std::system(("'" + binary(program) + "' " + args + " >/dev/null 2>&1").c_str());
      return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    };
    EXPECT_EQ(status("--help"), 0) << program;
    EXPECT_EQ(status("--version"), 0) << program;
    EXPECT_EQ(status("--no-such-option"), 2) << program;
  }
}

}  // namespace
}  // namespace paragon::e2e
