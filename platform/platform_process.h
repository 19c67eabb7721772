#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The running program as the operating system sees it (the POSIX or the
// Win32 side, like platform_file.h).
namespace kuravel::platform {

// The path of the program's own executable: 0, or the error.
int executablePath(std::filesystem::path& path);

// An environment variable's value as a path, or an empty path where it is
// not set or empty. POSIX gives its bytes as they are; on Windows it is read
// in UTF-16, since the narrow environment holds the system's ANSI code page,
// which cannot hold every character of a user's folder name.
std::filesystem::path environmentPath(const char* name);

// The program's arguments in UTF-8, the program's name first. POSIX passes
// them as they are (a UTF-8 terminal gives UTF-8); on Windows they are read
// from the system's UTF-16 command line, since argv holds them in the
// system's ANSI code page.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Standard error goes to a terminal (a console on Windows).
bool standardErrorIsTerminal();

// While it lives, the program's UTF-8 output shows as such on the terminal.
// A terminal on POSIX takes UTF-8 as it is; a Windows console shows its code
// page's characters, so its output code page is UTF-8 until the guard ends.
class Utf8Console {
  public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

#if defined(_WIN32)
  private:
    unsigned previousCodePage_ = 0;  // 0: nothing to restore
#endif
};

// A request from outside to stop the program: on POSIX the signals SIGHUP,
// SIGINT and SIGTERM; on Windows closing the console, Ctrl-C and Ctrl-Break.
enum class StopSignal { kNone, kHangUp, kInterrupt, kTerminate };

// From now on the first request of each kind no longer ends the program but
// is recorded for stopSignalReceived(), so that the program can stop where it
// suits it; a second request of the same kind ends it as before.
void catchStopSignals();
// The request recorded last, or kNone.
StopSignal stopSignalReceived();

// A write to a pipe or socket whose reader has gone fails with an error
// instead of ending the program (SIGPIPE on POSIX; nothing to do on Windows).
void ignoreBrokenPipe();

}  // namespace kuravel::platform
