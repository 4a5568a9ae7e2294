/*
 * Forks and execs the daemon with its stderr going to a file, then watches it from outside: text
 * is found by rereading that file, the end by polling waitpid. pid_ is the state they share. It
 * holds the child until exitStatus reaps it and sets it to -1, which keeps the destructor from
 * killing a process already collected. signalAndWait also ends in exitStatus, so reaping happens
 * in one place.
 */
#include "e2e/rigd_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "e2e/vterm_session.h"

namespace paragon::e2e {
namespace {

bool before(std::chrono::steady_clock::time_point end) {
  return std::chrono::steady_clock::now() < end;
}

std::chrono::steady_clock::time_point after(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
             std::chrono::duration<double>(seconds));
}

}  // namespace

// The port is left 0 in the zeroed address, so bind lets the kernel pick one and getsockname reads
// back which. A failure of either call gives 0.
int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  const bool found = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0;
  close(fd);
  return found ? ntohs(a.sin_port) : 0;
}

RigdProcess::RigdProcess(const std::string& dir, const std::vector<std::string>& args,
                         const std::vector<std::string>& env)
    : err_(dir + "/rigd.err") {
  pid_ = fork();
  if (pid_ == 0) {
    const int fd = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<std::string> all = {binary("paragon-rigd")};
    all.insert(all.end(), args.begin(), args.end());
    // The child gets exactly `env` and inherits nothing from the test's environment. Pointers are
    // taken after the vectors are complete, since a later insertion could move the strings.
    std::vector<std::string> environment = env;
    std::vector<char*> argv, envp;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
}

RigdProcess::~RigdProcess() {
  if (pid_ > 0) signalAndWait(SIGKILL);
}

std::string RigdProcess::errors() const { return readFile(err_); }

bool RigdProcess::said(const std::string& text, double seconds) const {
  for (const auto end = after(seconds); before(end);) {
    if (errors().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A death by signal is reported as a shell does, 128 plus the signal number, so SIGKILL gives 137.
int RigdProcess::exitStatus(double seconds) {
  for (const auto end = after(seconds); before(end);) {
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

int RigdProcess::signalAndWait(int sig) {
  kill(pid_, sig);
  return exitStatus(5);
}

}  // namespace paragon::e2e
