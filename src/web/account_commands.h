#pragma once
// paragon-rigd's commands for the browser station's accounts: --add-user, --remove-user and
// --list-users on the users file. Each returns the program's exit status; what goes wrong is
// said through `say` with what to do.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "web/user_accounts.h"

namespace paragon::web {

using Say = std::function<void(std::string_view)>;

// Asks for the password (twice on a terminal, one line of standard input otherwise) and adds
// the account, or gives an existing one this password and role.
int addUser(const std::filesystem::path& file, const std::string& name, Role role, const Say& say);
int removeUser(const std::filesystem::path& file, const std::string& name, const Say& say);
// One line a user on standard output: "alice control".
int listUsers(const std::filesystem::path& file, const Say& say);

}  // namespace paragon::web
