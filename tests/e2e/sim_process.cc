/*
 * Runs the simulator as a child whose stdout is a pipe, and holds the constructor back until a
 * full line has come through it, so a constructed object means a simulator that is up. Commands
 * then go through a second, named pipe that is opened afresh for each one. stop() clears pid_
 * after reaping, so the destructor can call it again after an explicit stop.
 */
#include "e2e/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "e2e/vterm_session.h"

namespace paragon::e2e {

SimProcess::SimProcess(const std::string& dir, const std::vector<std::string>& extra)
    : link_(dir + "/radio-link"), control_(dir + "/radio-control") {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<std::string> args = {binary("paragon-sim"), "--link", link_, "--control", control_};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its copy of the write end: otherwise read would never see end of file if
  // the child died without printing, and only the poll timeout would end the loop.
  close(out[1]);
  pollfd p{out[0], POLLIN, 0};
  char buf[256];
  while (line_.find('\n') == std::string::npos) {
    // The 5 s apply to each wait for more output, not to the whole line.
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line_.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  if (line_.find('\n') == std::string::npos) throw std::runtime_error("paragon-sim did not start");
  line_.erase(line_.find('\n'));
}

SimProcess::~SimProcess() { stop(); }

void SimProcess::control(const std::string& command) {
  // With O_NONBLOCK, opening a FIFO that has no reader fails at once instead of hanging the test.
  const int fd = open(control_.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd < 0) throw std::runtime_error("cannot open the simulator's control pipe");
  const std::string line = command + "\n";
  const ssize_t n = write(fd, line.data(), line.size());
  close(fd);
  if (n != static_cast<ssize_t>(line.size())) throw std::runtime_error("control write failed");
  usleep(100'000);  // let the simulator act on it before the test goes on
}

int SimProcess::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int st = 0;
  waitpid(pid_, &st, 0);
  pid_ = -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

}  // namespace paragon::e2e
