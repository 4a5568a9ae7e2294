#include "platform/printer_spool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/fault.h"
#include "platform/owned_fd.h"
#include "platform/terminal_guard.h"

extern char** environ;

namespace paragon {
namespace {

bool onPath(const std::string& program) {
  const char* path = environmentValue("PATH");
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

double monotonicNow() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// "30 s", "0.3 s": the job's time in a message.
std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

// A short sleep in a wait on the printer; a stop signal ends it.
void napForPrinter() {
  timespec nap{0, 50'000'000};
  nanosleep(&nap, nullptr);
  checkForStop();
}

// Writes all of `bytes` to a descriptor that does not block, waiting for room until `deadline`
// (a stop signal ends the wait); 0 when all went, ETIMEDOUT when the time ran out, or the errno
// of the failure.
int writeWithin(int fd, std::string_view bytes, double deadline) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (monotonicNow() > deadline) return ETIMEDOUT;
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 200);
      checkForStop();
    } else {
      return n < 0 ? errno : EIO;
    }
  }
  return 0;
}

// A file or a device, appended to. It is opened and written without blocking, so that a FIFO
// nobody reads or a device that does not answer is a printer that failed once the job's time
// is up, never a wait without a way out.
class FilePrinter : public Printer {
 public:
  FilePrinter(std::string path, double takeSeconds)
      : path_(std::move(path)), deadline_(monotonicNow() + takeSeconds), takeSeconds_(takeSeconds) {
    for (;;) {
      fd_ = OwnedFd(::open(
          path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
      if (fd_) break;
      // A FIFO that nobody reads yet: its reader may still come within the job's time.
      if (errno == ENXIO && monotonicNow() < deadline_) {
        napForPrinter();
        continue;
      }
      if (errno == ENXIO) notTaken("nothing reads it (a FIFO without a reader)");
      printerFault(path_, "cannot open the printer: " + systemMessage(errno));
    }
  }
  void write(std::string_view bytes) override {
    const int err = writeWithin(fd_.get(), bytes, deadline_);
    if (err == ETIMEDOUT) notTaken("it does not take what is sent");
    if (err) printerFault(path_, "cannot print: " + systemMessage(err));
  }
  std::string destination() const override { return path_; }
  void close() override {
    if (const int err = fd_.reset()) printerFault(path_, "cannot print: " + systemMessage(err));
  }

 private:
  [[noreturn]] void notTaken(const std::string& why) {
    printerFault(path_, "the printer did not take the job within " + secondsText(takeSeconds_) +
                            ": " + why + "; check PARAGON_PRINTER and the printer");
  }

  std::string path_;
  double deadline_;
  double takeSeconds_;
  OwnedFd fd_;
};

// A command that takes the bytes on its standard input; it runs as the operator set it, in a
// process group of its own, so that it ends with the program and never outlives it.
class CommandPrinter : public Printer {
 public:
  CommandPrinter(std::string command, double takeSeconds)
      : command_(std::move(command)),
        deadline_(monotonicNow() + takeSeconds),
        takeSeconds_(takeSeconds) {
    // A command that ends before it has read everything must come back as a failed write,
    // never as a signal that ends the program.
    signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) printerFault(command_, systemMessage(errno));
    OwnedFd readEnd(fds[0]);
    fd_ = OwnedFd(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const char* argv[] = {"/bin/sh", "-c", command_.c_str(), nullptr};
    const int err = posix_spawn(&pid_, "/bin/sh", &actions, &attributes,
                                const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    readEnd.reset();
    if (err != 0) {
      fd_.reset();
      pid_ = -1;
      printerFault(command_, "cannot start the print command: " + systemMessage(err));
    }
    fcntl(fd_.get(), F_SETFL, fcntl(fd_.get(), F_GETFL) | O_NONBLOCK);
  }
  ~CommandPrinter() override {
    fd_.reset();
    stopCommand();
  }
  void write(std::string_view bytes) override {
    const int err = writeWithin(fd_.get(), bytes, deadline_);
    if (err == ETIMEDOUT) notTaken();
    if (err == EPIPE) {
      // The command ended before it took the whole job: what it ended with says why.
      const int status = waitForCommand();
      printerFault(command_, "the print command " + howItEnded(status) +
                                 " before it took the whole job; " + kCheck);
    }
    if (err) printerFault(command_, "cannot print: " + systemMessage(err));
  }
  std::string destination() const override { return "|" + command_; }
  void close() override {
    fd_.reset();
    const int status = waitForCommand();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      printerFault(command_, "the print command " + howItEnded(status) + "; " + kCheck);
  }

 private:
  static constexpr const char* kCheck = "check PARAGON_PRINTER and the printer";

  static std::string howItEnded(int status) {
    return WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                             : "was stopped by signal " + std::to_string(WTERMSIG(status));
  }
  // Collects the command once it has ended, waiting for it no longer than the job may take.
  int waitForCommand() {
    int status = 0;
    for (;;) {
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (done < 0 && errno != EINTR) printerFault(command_, systemMessage(errno));
      if (monotonicNow() > deadline_) notTaken();
      napForPrinter();
    }
    pid_ = -1;
    return status;
  }
  [[noreturn]] void notTaken() {
    stopCommand();
    printerFault(command_, "the print command did not take the job within " +
                               secondsText(takeSeconds_) + "; check the printer");
  }
  // Ends the command and everything it started, and collects it. The leader is collected
  // last: until then its group cannot be taken by another process.
  void stopCommand() {
    if (pid_ <= 0) return;
    killpg(pid_, SIGTERM);
    siginfo_t info{};
    for (int i = 0; i < 20; ++i) {
      info.si_pid = 0;
      if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == pid_)
        break;
      timespec nap{0, 25'000'000};
      nanosleep(&nap, nullptr);
    }
    killpg(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::string command_;
  double deadline_;
  double takeSeconds_;
  pid_t pid_ = -1;
  OwnedFd fd_;
};

}  // namespace

std::string printerSetting() {
  const char* env = environmentValue("PARAGON_PRINTER");
  if (env && *env) return env;
  if (!onPath("lp")) return "";
  // The printer's own bytes go raw; text goes through the spooler's text filter.
  return printerCodes("") == PrinterCodes::Cp437 ? "|lp -o raw" : "|lp";
}

PrinterCodes printerCodes(const std::string& setting) {
  const char* env = environmentValue("PARAGON_PRINTER_CODES");
  if (env && std::string(env) == "cp437") return PrinterCodes::Cp437;
  if (env && *env) return PrinterCodes::Utf8Text;
  struct stat st {};
  if (!setting.empty() && setting[0] != '|' && ::stat(setting.c_str(), &st) == 0 &&
      S_ISCHR(st.st_mode) && setting != "/dev/null")
    return PrinterCodes::Cp437;
  return PrinterCodes::Utf8Text;
}

std::string printoutAsText(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == '\r' || c == 0x0f || c == 0x12) continue;  // CR, condensed print on and off
    if (c == '\n' || c == '\f') {
      text += static_cast<char>(c);
      continue;
    }
    text += cp437ToUtf8(c);
  }
  return text;
}

// A printer that gets the printout as UTF-8 text.
class TextPrinter : public Printer {
 public:
  explicit TextPrinter(std::unique_ptr<Printer> inner) : inner_(std::move(inner)) {}
  void write(std::string_view bytes) override { inner_->write(printoutAsText(bytes)); }
  void close() override { inner_->close(); }
  std::string destination() const override { return inner_->destination(); }

 private:
  std::unique_ptr<Printer> inner_;
};

std::unique_ptr<Printer> openPrinter(const std::string& setting, double takeSeconds) {
  if (setting.empty())
    printerFault("printer", "no printer: set PARAGON_PRINTER to a file, a device or |command");
  std::unique_ptr<Printer> printer;
  if (setting[0] == '|')
    printer = std::make_unique<CommandPrinter>(setting.substr(1), takeSeconds);
  else
    printer = std::make_unique<FilePrinter>(setting, takeSeconds);
  if (printerCodes(setting) == PrinterCodes::Cp437) return printer;
  return std::make_unique<TextPrinter>(std::move(printer));
}

}  // namespace paragon
