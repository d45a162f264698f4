// An interrupted run leaves no temporary file behind: SIGINT, SIGTERM and SIGHUP remove the write in progress.
#include "common/interrupt.h"

#include <csignal>
#include <cstring>

#include <pthread.h>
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

bool installInterruptCleanup() {
  bool installed = true;
  for (const int signal : SIGNALS) {
    // A signal the process was started with ignored (SIGHUP under nohup)
    // stays ignored.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) {
      installed = false;
      continue;
    }
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int other : SIGNALS) sigaddset(&action.sa_mask, other);
    if (sigaction(signal, &action, nullptr) != 0) installed = false;
  }
  return installed;
}

namespace {

sigset_t heldFrom;  // the mask before holdInterrupts
bool held = false;  // whether holdInterrupts changed the mask

sigset_t interruptSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : SIGNALS) sigaddset(&signals, signal);
  return signals;
}

}  // namespace

bool holdInterrupts() {
  const sigset_t signals = interruptSignals();
  held = sigprocmask(SIG_BLOCK, &signals, &heldFrom) == 0;
  return held;
}

void releaseInterrupts() {
  // Restoring a mask that a failed hold never read would unblock or block
  // at random. A failed restore leaves the signals held: an interrupt then
  // waits for the end of the run, which is no worse.
  if (held) (void)sigprocmask(SIG_SETMASK, &heldFrom, nullptr);
  held = false;
}

void keepInterruptsOffThisThread() {
  const sigset_t signals = interruptSignals();
  // Where the system refuses, an interrupt may still come here, as before.
  (void)pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void setInterruptedFile(const std::string& path) {
  // Called with interrupts held, so that a handler never sees half a name.
  const bool fits = path.size() < sizeof interruptedFile;
  std::memcpy(interruptedFile, fits ? path.c_str() : "", fits ? path.size() + 1 : 1);
}
