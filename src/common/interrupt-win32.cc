// An interrupted run leaves no temporary file behind it can remove: Ctrl+C, Ctrl+Break and closing the console remove the write in progress.
#include "common/interrupt.h"

#include <windows.h>

#include <cstring>

#include "common/files.h"

namespace {

// The handler runs on a thread of its own: the name lives here, guarded.
// As long as a path can be: 32767 UTF-16 units, each at most 3 bytes here.
char interruptedFile[32768 * 3];
SRWLOCK guard = SRWLOCK_INIT;

BOOL WINAPI removeOnInterrupt(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    AcquireSRWLockExclusive(&guard);
    // Outputs are shared for deletion: one still open is removed too.
    if (interruptedFile[0] != '\0') removeFile(interruptedFile);
    ReleaseSRWLockExclusive(&guard);
  }
  return FALSE;  // the default handler ends the process
}

}  // namespace

bool installInterruptCleanup() { return SetConsoleCtrlHandler(removeOnInterrupt, TRUE) != FALSE; }

// The handler runs on a thread of its own: holding the lock, which cannot
// fail, holds it back.
bool holdInterrupts() {
  AcquireSRWLockExclusive(&guard);
  return true;
}
void releaseInterrupts() { ReleaseSRWLockExclusive(&guard); }
void keepInterruptsOffThisThread() {}

void setInterruptedFile(const std::string& path) {
  // Called with interrupts held (PendingFile holds them around each change).
  const bool fits = path.size() < sizeof interruptedFile;
  std::memcpy(interruptedFile, fits ? path.c_str() : "", fits ? path.size() + 1 : 1);
}
