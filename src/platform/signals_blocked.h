#pragma once
// Blocks every signal in the calling thread while it lives, then puts the mask back: a thread
// started meanwhile inherits the blocked mask from its first instruction, so that no signal
// meant for the program's main thread ever runs its handler on a server's.
#include <pthread.h>
#include <signal.h>

namespace paragon {

class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace paragon
