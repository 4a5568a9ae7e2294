// The browser station's accounts, sessions and control on a fake clock: logins, the hold after
// five failures, the end of a session, one holder of control; and the users file.
#include "web/web_sessions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "support/temp_dir.h"
#include "web/user_accounts.h"

namespace paragon::web {
namespace {

struct Sessions : ::testing::Test {
  double now = 1000;
  std::vector<std::string> said;
  WebSessions sessions{[this] { return now; }, [this](const std::string& l) { said.push_back(l); }};
  UserAccounts accounts;
  Sessions() {
    accounts.put("alice", Role::Control, "right");
    accounts.put("bob", Role::Watch, "also");
  }
  WebSessions::Login login(const std::string& user, const std::string& password,
                           const std::string& from = "192.0.2.1") {
    return sessions.login(accounts, from, user, password).result;
  }
};

TEST_F(Sessions, ALoginGivesASessionThatEndsOnLogoutAfterTwelveHoursOrWithItsUser) {
  const auto first = sessions.login(accounts, "192.0.2.1", "alice", "right");
  ASSERT_EQ(first.result, WebSessions::Login::Accepted);
  EXPECT_EQ(first.token.size(), 64u);  // 256 bits
  const auto s = sessions.session(first.token, accounts);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->user, "alice");
  EXPECT_EQ(s->role, Role::Control);
  EXPECT_FALSE(sessions.session(first.token + "0", accounts));
  EXPECT_FALSE(sessions.session("", accounts));
  sessions.logout(first.token);
  EXPECT_FALSE(sessions.session(first.token, accounts));

  const auto second = sessions.login(accounts, "192.0.2.1", "alice", "right");
  now += kSessionSeconds - 1;
  EXPECT_TRUE(sessions.session(second.token, accounts));
  now += 2;
  EXPECT_FALSE(sessions.session(second.token, accounts));

  const auto third = sessions.login(accounts, "192.0.2.1", "bob", "also");
  ASSERT_TRUE(sessions.session(third.token, accounts));
  accounts.remove("bob");
  EXPECT_FALSE(sessions.session(third.token, accounts));
  // Another password ends the sessions begun with the one before.
  accounts.put("bob", Role::Watch, "also");
  const auto fourth = sessions.login(accounts, "192.0.2.1", "bob", "also");
  ASSERT_TRUE(sessions.session(fourth.token, accounts));
  accounts.put("bob", Role::Watch, "also");  // the same password, hashed anew
  EXPECT_FALSE(sessions.session(fourth.token, accounts));
}

// Five failures for one name hold that name for a minute from every address, the right password
// included, and whether or not the user exists; the other names are not held. Failures spread
// wider than a minute hold nothing.
TEST_F(Sessions, FiveFailuresForANameHoldThatNameForAMinute) {
  for (const std::string name : {"alice", "nobody"}) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(login(name, "wrong", "192.0.2." + std::to_string(i)), WebSessions::Login::Refused);
    now += 30;
    EXPECT_EQ(login(name, "wrong", "192.0.2.9"), WebSessions::Login::Refused);
    const auto held = sessions.login(accounts, "198.51.100.7", name, "right");
    EXPECT_EQ(held.result, WebSessions::Login::Held);
    EXPECT_TRUE(held.nameHeld);
    EXPECT_EQ(login("bob", "also", "192.0.2.1"), WebSessions::Login::Accepted);
    now += kHoldSeconds - 1;
    EXPECT_EQ(login(name, "right"), WebSessions::Login::Held);
    now += 2;
  }
  EXPECT_EQ(login("alice", "right"), WebSessions::Login::Accepted);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(login("alice", "wrong"), WebSessions::Login::Refused);
    now += 16;
  }
  EXPECT_EQ(login("alice", "right"), WebSessions::Login::Accepted);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "logins for user alice held for 60 s after 5 failures within a minute",
                      "logins for user alice are taken again",
                      "logins for user nobody held for 60 s after 5 failures within a minute",
                      "logins for user nobody are taken again"}));
}

// Guesses spread over names are held by their address: twenty within a minute hold it, and only
// it.
TEST_F(Sessions, TwentyFailuresFromAnAddressHoldThatAddress) {
  for (int i = 0; i < kAddressFailuresHeld; ++i)
    EXPECT_EQ(login("guess" + std::to_string(i), "wrong"), WebSessions::Login::Refused) << i;
  const auto held = sessions.login(accounts, "192.0.2.1", "alice", "right");
  EXPECT_EQ(held.result, WebSessions::Login::Held);
  EXPECT_FALSE(held.nameHeld);
  EXPECT_EQ(login("alice", "right", "192.0.2.2"), WebSessions::Login::Accepted);
  now += kHoldSeconds + 1;
  EXPECT_EQ(login("alice", "right"), WebSessions::Login::Accepted);
  EXPECT_EQ(said.front(),
            "logins for address 192.0.2.1 held for 60 s after 20 failures within a minute");
  EXPECT_EQ(said.back(), "logins for address 192.0.2.1 are taken again");
}

TEST_F(Sessions, OnePageHoldsControlAndAWatcherNever) {
  const Session alice{"alice", Role::Control, now}, bob{"bob", Role::Watch, now},
      carol{"carol", Role::Control, now};
  EXPECT_FALSE(sessions.take(1, bob));
  EXPECT_EQ(sessions.holder(), "");
  EXPECT_TRUE(sessions.take(2, alice));
  EXPECT_FALSE(sessions.take(3, carol));  // held already
  EXPECT_TRUE(sessions.holds(2));
  // Another page of the holder's takes it over: control follows the user to it.
  EXPECT_TRUE(sessions.take(4, alice));
  EXPECT_FALSE(sessions.holds(2));
  EXPECT_TRUE(sessions.take(2, alice));
  EXPECT_EQ(sessions.holder(), "alice");
  sessions.release(3);  // not its own
  EXPECT_EQ(sessions.holder(), "alice");
  sessions.pageClosed(2);
  EXPECT_EQ(sessions.holder(), "");
  EXPECT_TRUE(sessions.take(3, carol));
  sessions.release(3);
  EXPECT_EQ(sessions.holder(), "");
}

TEST(UsersFile, WrittenForItsOwnerAloneAndReadBackOrRefusedWithTheLine) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.path + "/conf/users";
  UserAccounts a;
  a.put("alice", Role::Control, "right");
  a.write(file);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const UserAccounts back = UserAccounts::read(file);
  ASSERT_EQ(back.accounts().size(), 1u);
  EXPECT_TRUE(back.check("alice", "right"));
  EXPECT_FALSE(back.check("alice", "Right"));
  EXPECT_FALSE(back.check("mallory", "right"));
  EXPECT_EQ(back.accounts()[0].hash.rfind("$argon2id$", 0), 0u);  // never the password itself
  EXPECT_EQ(testing::readFile(file).find("right"), std::string::npos);

  chmod(file.c_str(), 0644);
  try {
    (void)UserAccounts::read(file);
    ADD_FAILURE() << "a users file others may read was taken";
  } catch (const ProgramEnd& e) {
    EXPECT_NE(e.reason.find("chmod 600"), std::string::npos) << e.reason;
  }
  std::ofstream(dir.path + "/bad") << "alice control $argon2id$x\nbob admin $argon2id$y\n";
  chmod((dir.path + "/bad").c_str(), 0600);
  try {
    (void)UserAccounts::read(dir.path + "/bad");
    ADD_FAILURE() << "a role that is none was taken";
  } catch (const ProgramEnd& e) {
    EXPECT_NE(e.reason.find("line 2"), std::string::npos) << e.reason;
  }
  EXPECT_TRUE(UserAccounts::read(dir.path + "/none").accounts().empty());
  std::string why;
  for (const char* bad : {"", "a b", "x/y", "toolongtoolongtoolongtoolongtoolong"})
    EXPECT_FALSE(validUserName(bad, why)) << bad;
  EXPECT_TRUE(validUserName("w1aw.home-2_b", why));
}

}  // namespace
}  // namespace paragon::web
