#pragma once
// The browser station's accounts: a name, a role (control: may tune the radio when holding
// control; watch: sees the panel only) and a password kept as an Argon2id hash (libsodium's
// crypto_pwhash_str), one account a line in a file of mode 0600, written whole.
//
//   NAME ROLE HASH
//   alice control $argon2id$v=19$m=65536,t=2,p=1$...
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/whole_file.h"

namespace paragon::web {

enum class Role { Control, Watch };

std::string_view roleName(Role r);  // "control", "watch"
std::optional<Role> roleNamed(std::string_view name);

struct Account {
  std::string name;
  Role role = Role::Watch;
  std::string hash;
};

// 1 to 32 letters, digits, '.', '-' or '_'; the reason in `why` for anything else.
bool validUserName(std::string_view name, std::string& why);

// The shortest password a new or changed account is given.
inline constexpr std::size_t kShortestPassword = 10;

// The users file: PARAGON_USERS, or ~/.config/paragon/users.
std::filesystem::path usersFilePath();

// The users file held for a change: an exclusive lock on a file beside it (NAME.lock; the users
// file itself is replaced by each write), taken at the start and held until the end, so that
// changes made at once each read the other's and keep their own. Its folder is made (0700)
// when missing; raises ProgramEnd with the reason when the lock cannot be had.
class UsersFileLock {
 public:
  explicit UsersFileLock(const std::filesystem::path& usersFile);

 private:
  std::optional<ExclusiveFileLock> lock_;
};

class UserAccounts {
 public:
  // Reads the file; a missing file is no account. Raises ProgramEnd with the line and reason
  // for a line that is no account, and for a file others may read.
  static UserAccounts read(const std::filesystem::path& path);

  const std::vector<Account>& accounts() const { return accounts_; }
  const Account* find(std::string_view name) const;
  // The account whose password this is; nullptr for a wrong name or password (the same time
  // is spent on a name that is not there, so that a guess learns nothing from it).
  const Account* check(std::string_view name, std::string_view password) const;
  // The same in two steps, for a check made on another thread: the hash a password for `name`
  // is checked against (one that no password matches for a name that is not there), and the
  // check itself, which takes the time and memory Argon2id asks.
  std::string hashToCheck(std::string_view name) const;
  static bool passwordMatches(const std::string& hash, std::string_view password);

  // Adds or replaces the account; the password hashed here.
  void put(std::string name, Role role, std::string_view password);
  bool remove(std::string_view name);
  // Writes the file whole, mode 0600 (its folder made, 0700, when missing).
  void write(const std::filesystem::path& path) const;

 private:
  std::vector<Account> accounts_;
};

}  // namespace paragon::web
