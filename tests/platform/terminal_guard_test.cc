#include "platform/terminal_guard.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "platform/wakeup.h"

namespace paragon {
namespace {

// A stop signal that comes while a command is typed waits until the command's end: the checks
// inside it pass, the first after it ends the program, and a command begun later is never
// begun. Each case runs in a child process, which the signal's handler would otherwise mark.
TEST(TerminalGuard, AStopWaitsForTheCommandBeingTyped) {
  EXPECT_EXIT(
      {
        installTerminalGuard();
        {
          const StopDeferred typing;
          raise(SIGTERM);
          checkForStop();                           // inside the command: no end yet
          if (!stopWakeup().wait(0)) std::exit(3);  // but every wait is woken
        }
        try {
          checkForStop();
          std::exit(4);
        } catch (const ProgramEnd& e) {
          if (e.signal != SIGTERM) std::exit(5);
        }
        try {
          const StopDeferred next;
          std::exit(6);
        } catch (const ProgramEnd&) {
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TerminalGuard, AWaitForTheOperatorEndsEvenInsideACommand) {
  EXPECT_EXIT(
      {
        installTerminalGuard();
        const StopDeferred typing;
        raise(SIGINT);
        try {
          checkForStopNow();
          std::exit(4);
        } catch (const ProgramEnd& e) {
          std::exit(e.signal == SIGINT ? 0 : 5);
        }
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace paragon
