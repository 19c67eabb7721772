// The POSIX side of platform_process.h.

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <system_error>

#include "platform_process.h"

namespace kuravel::platform {

int executablePath(std::filesystem::path& path) {
    std::error_code error;
    path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error.value();
}

std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

Utf8Console::Utf8Console() = default;

Utf8Console::~Utf8Console() = default;

namespace {

// The one value a signal handler may share with the program: written by the
// handler, read by stopSignalReceived().
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void recordSignal(int signal) {
    caughtSignal = signal;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    // The handler is set back to the default when it runs: a second signal
    // of the kind ends the program at once.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGHUP, SIGINT, SIGTERM})
        ::sigaction(signal, &action, nullptr);
}

StopSignal stopSignalReceived() {
    switch (caughtSignal) {
        case SIGHUP:
            return StopSignal::kHangUp;
        case SIGINT:
            return StopSignal::kInterrupt;
        case SIGTERM:
            return StopSignal::kTerminate;
        default:
            return StopSignal::kNone;
    }
}

void ignoreBrokenPipe() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace kuravel::platform
