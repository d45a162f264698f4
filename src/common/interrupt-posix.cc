// An interrupted run leaves no temporary file behind: SIGINT, SIGTERM and SIGHUP remove the write in progress.
#include "common/interrupt.h"

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

const int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
// A handler may read only memory of static duration: the name lives here,
// written while holdInterrupts blocks the signals.
char interruptedFile[4096];

void removeAndEnd(int signal) {
  if (interruptedFile[0] != '\0') unlink(interruptedFile);
  std::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

void installInterruptCleanup() {
  for (const int signal : SIGNALS) {
    // A signal the process was started with ignored (SIGHUP under nohup)
    // stays ignored.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int other : SIGNALS) sigaddset(&action.sa_mask, other);
    sigaction(signal, &action, nullptr);
  }
}

namespace {

sigset_t heldFrom;  // the mask before holdInterrupts

sigset_t interruptSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : SIGNALS) sigaddset(&signals, signal);
  return signals;
}

}  // namespace

void holdInterrupts() {
  const sigset_t signals = interruptSignals();
  sigprocmask(SIG_BLOCK, &signals, &heldFrom);
}

void releaseInterrupts() { sigprocmask(SIG_SETMASK, &heldFrom, nullptr); }

void setInterruptedFile(const std::string& path) {
  // Called with interrupts held, so that a handler never sees half a name.
  const bool fits = path.size() < sizeof interruptedFile;
  std::memcpy(interruptedFile, fits ? path.c_str() : "", fits ? path.size() + 1 : 1);
}
