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
    UserAccounts accounts = UserAccounts::read(file);
    const auto password = readPassword("Password for " + name + ": ", why);
    if (!password) {
      say(why + "; " + name + " was not added");
      return 1;
    }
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
    UserAccounts accounts = UserAccounts::read(file);
    if (!accounts.remove(name)) {
      say("no user " + name + " in " + file.string() + " (--list-users lists them)");
      return 1;
    }
    accounts.write(file);
    say("removed " + name + ": the station ends its sessions at its next request");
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
