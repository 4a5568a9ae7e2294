#include "platform/printer_spool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/fault.h"

extern char** environ;

namespace paragon {
namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const auto end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

[[noreturn]] void printerFault(const std::string& what, const std::string& hint) {
  throw Fault(errc::kDeviceFault, what, hint);
}

void writeAll(int fd, std::string_view bytes, const std::string& name) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) printerFault(name, std::string("cannot print: ") + std::strerror(n < 0 ? errno : EIO));
    done += static_cast<std::size_t>(n);
  }
}

// A file or a device, appended to.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) printerFault(path_, std::string("cannot open the printer: ") + std::strerror(errno));
  }
  ~FilePrinter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void write(std::string_view bytes) override { writeAll(fd_, bytes, path_); }
  void close() override {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0) printerFault(path_, std::string("cannot print: ") + std::strerror(errno));
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// A command that takes the bytes on its standard input; it runs as the operator set it.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::string command) : command_(std::move(command)) {
    // A command that ends before it has read everything must come back as a failed write,
    // never as a signal that ends the program.
    signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) printerFault(command_, std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"/bin/sh", "-c", command_.c_str(), nullptr};
    const int err = posix_spawn(&pid_, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (err != 0) {
      ::close(fds[1]);
      printerFault(command_, std::string("cannot start the print command: ") + std::strerror(err));
    }
    fd_ = fds[1];
  }
  ~CommandPrinter() override {
    if (fd_ >= 0) ::close(fd_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  void write(std::string_view bytes) override { writeAll(fd_, bytes, command_); }
  void close() override {
    ::close(fd_);
    fd_ = -1;
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      printerFault(command_, "the print command failed; check PARAGON_PRINTER and the printer");
  }

 private:
  std::string command_;
  pid_t pid_ = -1;
  int fd_ = -1;
};

}  // namespace

std::string printerSetting() {
  const char* env = std::getenv("PARAGON_PRINTER");
  if (env && *env) return env;
  return onPath("lp") ? "|lp -o raw" : "";
}

std::unique_ptr<Printer> openPrinter(const std::string& setting) {
  if (setting.empty())
    printerFault("printer", "no printer: set PARAGON_PRINTER to a file, a device or |command");
  if (setting[0] == '|') return std::make_unique<CommandPrinter>(setting.substr(1));
  return std::make_unique<FilePrinter>(setting);
}

}  // namespace paragon
