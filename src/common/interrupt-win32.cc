// An interrupted run leaves no temporary file behind it can remove: Ctrl+C, Ctrl+Break and closing the console try to remove the write in progress.
#include "common/interrupt.h"

#include <windows.h>

#include <cstring>

namespace {

// The handler runs on a thread of its own: the name lives here, guarded.
char interruptedFile[MAX_PATH * 4];
SRWLOCK guard = SRWLOCK_INIT;

BOOL WINAPI removeOnInterrupt(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    AcquireSRWLockExclusive(&guard);
    // A file still open for writing cannot be removed here; Windows then
    // keeps it, as before.
    if (interruptedFile[0] != '\0') DeleteFileA(interruptedFile);
    ReleaseSRWLockExclusive(&guard);
  }
  return FALSE;  // the default handler ends the process
}

}  // namespace

void installInterruptCleanup() {
  SetConsoleCtrlHandler(removeOnInterrupt, TRUE);
}

// The handler runs on a thread of its own: holding the lock holds it back.
void holdInterrupts() { AcquireSRWLockExclusive(&guard); }
void releaseInterrupts() { ReleaseSRWLockExclusive(&guard); }

void setInterruptedFile(const std::string& path) {
  // Called with interrupts held (PendingFile holds them around each change).
  const bool fits = path.size() < sizeof interruptedFile;
  std::memcpy(interruptedFile, fits ? path.c_str() : "", fits ? path.size() + 1 : 1);
}
