// Console lines: every event of the tool is one whole line, flushed at once.
#ifndef VSC2DDS_COMMON_CONSOLE_H_
#define VSC2DDS_COMMON_CONSOLE_H_

#include <cstdio>
#include <string>

// Writes `line` byte for byte and a newline to standard output and flushes it,
// so that merged output keeps the order of events. Console errors are ignored:
// there is nowhere left to report them.
void printLine(const std::string& line);

// The same on standard error.
void printErrorLine(const std::string& line);

// Draws `status` over the current line of standard error, starting at its
// first column and without ending the line, and flushes it: a status line
// that the next call replaces.
void showStatus(const std::string& status);

// Returns true when standard error is a terminal (POSIX) or a console
// (Windows), where a status line can be drawn and erased; false for pipes
// and files.
bool standardErrorIsConsole();

// Writes `text` to `stream` (standard output or standard error): its bytes
// as they are, or on Windows, where the stream is a console, as the UTF-16
// text of those bytes read in the active code page (UTF-8 with the tool's
// manifest), which every console shows whatever its own code page, which is
// left as the user had it. Errors are ignored, as above.
void writeText(FILE* stream, const std::string& text);

// Throws away what was typed into standard input before now, where it is a
// terminal or a console, so that the next read waits for a key pressed
// after this call (a stray Enter pressed during a long run must not end the
// final wait before its lines are read). Pipes and files are left alone.
void discardTypedAhead();

#endif  // VSC2DDS_COMMON_CONSOLE_H_
