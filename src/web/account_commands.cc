#include "web/account_commands.h"

#include <cstdio>

#include "platform/password_prompt.h"
#include "platform/program_end.h"

namespace paragon::web {

int addUser(const std::filesystem::path& file, const std::string& name, Role role, const Say& say) {
  std::string why;
  if (!validUserName(name, why)) {
    say(why);
    return 2;
  }
  try {
    (void)UserAccounts::read(file);  // a file that cannot be changed is said before the password
    const auto password = readPassword("Password for " + name + ": ", why);
    if (!password) {
      say(why + "; " + name + " was not added");
      return 1;
    }
    if (password->size() < kShortestPassword) {
      say("a password of at least " + std::to_string(kShortestPassword) +
          " characters is needed; " + name + " was not added");
      return 1;
    }
    // The lock only once the password is had: a run that waits for it holds up no other, and
    // the file is read again under the lock, so that a change made meanwhile is kept.
    const UsersFileLock lock(file);
    UserAccounts accounts = UserAccounts::read(file);
    const bool existed = accounts.find(name) != nullptr;
    accounts.put(name, role, *password);
    accounts.write(file);
    say(std::string(existed ? "changed " : "added ") + name + " (" + std::string(roleName(role)) +
        ") in " + file.string());
    return 0;
  } catch (const ProgramEnd& e) {
    say(e.reason);
    return 1;
  }
}

int removeUser(const std::filesystem::path& file, const std::string& name, const Say& say) {
  try {
    const UsersFileLock lock(file);
    UserAccounts accounts = UserAccounts::read(file);
    if (!accounts.remove(name)) {
      say("no user " + name + " in " + file.string() + " (--list-users lists them)");
      return 1;
    }
    accounts.write(file);
    say("removed " + name + ": a running station closes its pages within a second");
    return 0;
  } catch (const ProgramEnd& e) {
    say(e.reason);
    return 1;
  }
}

int listUsers(const std::filesystem::path& file, const Say& say) {
  try {
    const UserAccounts accounts = UserAccounts::read(file);
    if (accounts.accounts().empty()) say("no user in " + file.string() + " (--add-user NAME)");
    for (const Account& a : accounts.accounts())
      std::printf("%s %s\n", a.name.c_str(), std::string(roleName(a.role)).c_str());
    return 0;
  } catch (const ProgramEnd& e) {
    say(e.reason);
    return 1;
  }
}

}  // namespace paragon::web
