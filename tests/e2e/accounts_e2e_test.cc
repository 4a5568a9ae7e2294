// The station's accounts as the operator changes them: paragon-rigd's account commands run at
// once, each keeping its change, and a password too short refused.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/vterm_session.h"
#include "support/temp_dir.h"

namespace paragon::e2e {
namespace {

struct Accounts : ::testing::Test {
  testing::TempDir dir;
  std::string users = dir.path + "/config/users";
  Accounts() { setenv("PARAGON_USERS", users.c_str(), 1); }
  ~Accounts() override { unsetenv("PARAGON_USERS"); }

  static std::string run(const std::string& command) {
    std::string all;
    if (FILE* out = popen((command + " 2>&1").c_str(), "r")) {
      char buffer[4096];
      while (const std::size_t n = fread(buffer, 1, sizeof buffer, out)) all.append(buffer, n);
      pclose(out);
    }
    return all;
  }
  static std::string rigd() { return binary("paragon-rigd"); }
  std::string added(const std::string& name, const std::string& password) const {
    return run("printf '%s\\n' '" + password + "' | " + rigd() + " --add-user " + name);
  }
};

TEST_F(Accounts, ChangesMadeAtOnceEachKeepTheirOwn) {
  std::string all;
  for (int i = 0; i < 12; ++i)
    all += "printf 'password-%d\\n' " + std::to_string(i) + " | " + rigd() + " --add-user u" +
           std::to_string(i) + " >/dev/null 2>&1 & ";
  run(all + "wait");
  std::string listed = run(rigd() + " --list-users");
  for (int i = 0; i < 12; ++i)
    EXPECT_NE(listed.find("u" + std::to_string(i) + " watch\n"), std::string::npos) << listed;

  // A removal while an addition waits for its password is kept: the addition reads the file
  // again once it has the password.
  FILE* waiting = popen((rigd() + " --add-user late >/dev/null 2>&1").c_str(), "w");
  ASSERT_NE(waiting, nullptr);
  EXPECT_NE(run(rigd() + " --remove-user u3").find("removed u3"), std::string::npos);
  std::fputs("late-password\n", waiting);
  EXPECT_EQ(pclose(waiting), 0);
  listed = run(rigd() + " --list-users");
  EXPECT_EQ(listed.find("u3 "), std::string::npos) << listed;
  EXPECT_NE(listed.find("late watch\n"), std::string::npos) << listed;
}

TEST_F(Accounts, APasswordShorterThanTenCharactersIsRefused) {
  EXPECT_NE(added("alice", "nine-char")
                .find("a password of at least 10 characters is needed; "
                      "alice was not added"),
            std::string::npos);
  EXPECT_NE(added("alice", "ten-chars!").find("added alice (watch)"), std::string::npos);
  EXPECT_NE(added("alice", "short").find("at least 10"), std::string::npos);
  EXPECT_NE(run(rigd() + " --list-users").find("alice watch"), std::string::npos);
}

}  // namespace
}  // namespace paragon::e2e
