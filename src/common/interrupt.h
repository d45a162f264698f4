// An interrupted run leaves no temporary file behind: the write in progress is named where an interrupt can find and remove it.
#ifndef VSC2DDS_COMMON_INTERRUPT_H_
#define VSC2DDS_COMMON_INTERRUPT_H_

#include <string>

// Makes an interrupt (SIGINT, SIGTERM and SIGHUP on POSIX; Ctrl+C, Ctrl+Break
// and closing the console on Windows) remove the file named by the last
// setInterruptedFile before the process ends as the interrupt would end it.
// Call once, at the start of the process. Returns false where some
// interrupt could not be given that handler: it then ends the process
// without removing the file (a signal the process was started with ignored
// stays ignored, which is no failure).
bool installInterruptCleanup();

// Names the temporary file that an interrupt is to remove, or none for "";
// called only with interrupts held (holdInterrupts returned true), so that
// no interrupt sees half a name. The name is kept in storage of the
// process's own, as a signal handler can read nothing else; a name too long
// for it is not kept, and that file then stays on an interrupt.
void setInterruptedFile(const std::string& path);

// Holds interrupts back from here to releaseInterrupts, so that a file
// created in between is named by setInterruptedFile before an interrupt
// can come: it arrives then, once released. Not nested. Returns false, with
// nothing held, where the system refuses; releaseInterrupts then changes
// nothing.
bool holdInterrupts();
void releaseInterrupts();

// Keeps interrupts off the calling thread, one that works beside the main
// thread: an interrupt then always comes to the main thread, where
// holdInterrupts holds it back (on POSIX each thread has a mask of its own,
// and an interrupt taken on another thread could read half a name). Call
// first thing in every such thread. Changes nothing on Windows, whose
// handler waits for the hold itself.
void keepInterruptsOffThisThread();

#endif  // VSC2DDS_COMMON_INTERRUPT_H_
