// The real paragon-pmf program: its commands, their output and their exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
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

TEST(ParagonPmf, ImportListExportAndTheRefusals) {
  TempDir dir;
  std::ofstream(dir.path + "/in.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                         "7,CQ DX,14.230000,USB,\n"
                                         "3,Net,7.040000,CW,filter 1.8\n";
  Outcome r = run(dir.path, "import in.csv A.PMF");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "A.PMF: 2 records written\n");
  EXPECT_EQ(readFile(dir.path + "/A.PMF"), std::string("\x01\x00"
                                                       "07142300USB 2.4CQ DX  "
                                                       "\x02\x00"
                                                       "03070400CW  1.8NET    ",
                                                       48));
  r = run(dir.path, "list A.PMF");
  EXPECT_EQ(r.out,
            "Rec  Ch  Frequency  Mode  Filter  Tag\n"
            "  2  03     07.040  CW    1.8     NET\n"
            "  1  07     14.230  USB   2.4     CQ DX\n"
            "2 of 62 memories used\n");
  r = run(dir.path, "list A.PMF --by record");
  EXPECT_NE(r.out.find("Tag\n  1  07"), std::string::npos) << r.out;
  r = run(dir.path, "export A.PMF -o out.csv");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(dir.path + "/out.csv").substr(0, 9), "Location,");

  // An existing file is kept without --force; bad rows are named and nothing is written.
  r = run(dir.path, "import in.csv A.PMF");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("give --force to replace it"), std::string::npos) << r.out;
  std::ofstream(dir.path + "/bad.csv") << "Location,Name,Frequency,Mode,Comment\n"
                                          "9,OK,7.1,CW,\n"
                                          "62,X,7.1,CW,\n"
                                          "10,Y,30,CW,\n";
  r = run(dir.path, "import bad.csv B.PMF");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "bad.csv:3: channel 62 is not one of 00 to 61\n"
            "bad.csv:4: frequency 30 MHz is outside the radio's 0.1 to 29.999 MHz\n"
            "paragon-pmf: 2 row(s) refused; nothing written (--skip-bad writes the good rows)\n");
  EXPECT_FALSE(std::ifstream(dir.path + "/B.PMF").good());
  r = run(dir.path, "import bad.csv B.PMF --skip-bad");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(dir.path + "/B.PMF").size(), 24u);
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
