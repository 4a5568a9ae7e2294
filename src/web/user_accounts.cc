#include "web/user_accounts.h"

#include <sodium.h>

#include <algorithm>
#include <sstream>
#include <system_error>

#include "platform/environment.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/whole_file.h"

namespace paragon::web {
namespace {

constexpr std::size_t kLongestName = 32;
constexpr std::size_t kLargestFile = 1 << 20;

void needSodium() {
  if (sodium_init() < 0) throw ProgramEnd{1, "libsodium could not start"};
}

std::string hashOf(std::string_view password) {
  needSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw ProgramEnd{1, "no memory to hash the password"};
  return hash;
}

bool verifies(const std::string& hash, std::string_view password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// A hash that no password typed matches, checked for a name that is not there.
const std::string& decoyHash() {
  static const std::string hash = [] {
    unsigned char random[32];
    needSodium();
    randombytes_buf(random, sizeof random);
    return hashOf(std::string_view(reinterpret_cast<const char*>(random), sizeof random));
  }();
  return hash;
}

// The folder of the users file, made (0700, the owner's alone) when missing.
void makeFolder(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code e;
  if (folder.empty() || std::filesystem::exists(folder, e)) return;
  std::filesystem::create_directories(folder, e);
  if (e) throw ProgramEnd{1, folder.string() + ": " + e.message()};
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, e);
}

}  // namespace

UsersFileLock::UsersFileLock(const std::filesystem::path& usersFile) {
  makeFolder(usersFile);
  try {
    lock_.emplace(usersFile.string() + ".lock");
  } catch (const Fault& f) {
    throw ProgramEnd{1, f.what()};
  }
}

std::string_view roleName(Role r) { return r == Role::Control ? "control" : "watch"; }

std::optional<Role> roleNamed(std::string_view name) {
  if (name == "control") return Role::Control;
  if (name == "watch") return Role::Watch;
  return std::nullopt;
}

bool validUserName(std::string_view name, std::string& why) {
  const bool allowed = std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
  if (!name.empty() && name.size() <= kLongestName && allowed) return true;
  why = "'" + std::string(name) + "' is no user name: 1 to 32 letters, digits, '.', '-' or '_'";
  return false;
}

std::filesystem::path usersFilePath() {
  if (const char* named = environmentValue("PARAGON_USERS"); named && *named) return named;
  const char* home = environmentValue("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".config" / "paragon" / "users";
}

UserAccounts UserAccounts::read(const std::filesystem::path& path) {
  UserAccounts a;
  int mode = -1;
  try {
    mode = fileMode(path);
  } catch (const Fault& f) {
    throw ProgramEnd{1, f.what()};
  }
  if (mode < 0) return a;
  if ((mode & 077) != 0)
    throw ProgramEnd{1, path.string() +
                            " may be read by others (its password hashes): make it "
                            "yours alone with chmod 600 " +
                            path.string()};
  std::string text;
  try {
    text = readWholeFile(path, kLargestFile);
  } catch (const Fault& f) {
    throw ProgramEnd{1, f.what()};
  }
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Account account;
    std::string role, extra;
    words >> account.name >> role >> account.hash;
    std::string why;
    const auto r = roleNamed(role);
    if (!validUserName(account.name, why) || !r || account.hash.rfind("$argon2", 0) != 0 ||
        (words >> extra))
      throw ProgramEnd{1, path.string() + " line " + std::to_string(number) +
                              ": not NAME control|watch HASH (remove the line, or the user "
                              "with --remove-user, and add it again)"};
    account.role = *r;
    a.accounts_.push_back(std::move(account));
  }
  return a;
}

const Account* UserAccounts::find(std::string_view name) const {
  for (const Account& a : accounts_)
    if (a.name == name) return &a;
  return nullptr;
}

const Account* UserAccounts::check(std::string_view name, std::string_view password) const {
  const Account* a = find(name);
  return passwordMatches(hashToCheck(name), password) && a ? a : nullptr;
}

std::string UserAccounts::hashToCheck(std::string_view name) const {
  needSodium();
  const Account* a = find(name);
  return a ? a->hash : decoyHash();
}

bool UserAccounts::passwordMatches(const std::string& hash, std::string_view password) {
  needSodium();
  return verifies(hash, password);
}

void UserAccounts::put(std::string name, Role role, std::string_view password) {
  std::string hash = hashOf(password);
  for (Account& a : accounts_) {
    if (a.name != name) continue;
    a.role = role;
    a.hash = std::move(hash);
    return;
  }
  accounts_.push_back({std::move(name), role, std::move(hash)});
}

bool UserAccounts::remove(std::string_view name) {
  return std::erase_if(accounts_, [name](const Account& a) { return a.name == name; }) > 0;
}

void UserAccounts::write(const std::filesystem::path& path) const {
  std::string text = "# paragon-rigd's browser station: NAME ROLE HASH (paragon-rigd --add-user)\n";
  for (const Account& a : accounts_)
    text += a.name + " " + std::string(roleName(a.role)) + " " + a.hash + "\n";
  makeFolder(path);
  try {
    writeWholeFile(path, text, 0600);
  } catch (const Fault& f) {
    throw ProgramEnd{1, f.what()};
  }
}

}  // namespace paragon::web
