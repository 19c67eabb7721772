// The Win32 side of platform_process.h.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <io.h>

#include <cstdio>
#include <cstring>

#include "platform_process.h"
#include "utf16.h"

namespace kuravel::platform {

int executablePath(std::filesystem::path& path) {
    // The buffer grows until the name fits: GetModuleFileNameW cuts it short
    // without saying so other than by filling the buffer.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return static_cast<int>(::GetLastError());
        if (length < name.size()) {
            name.resize(length);
            path = std::filesystem::path(name);
            return 0;
        }
        name.resize(name.size() * 2);
    }
}

std::filesystem::path environmentPath(const char* name) {
    const std::wstring wideName(name, name + std::strlen(name));  // names are ASCII
    // The value may change between asking its size and reading it: read
    // again until it fits.
    std::wstring value;
    DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    while (size > 0) {
        value.resize(size);
        const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
        if (length < size) {
            value.resize(length);
            return std::filesystem::path(value);
        }
        size = length;
    }
    return std::filesystem::path();
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8FromUtf16(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

bool standardErrorIsTerminal() {
    return ::_isatty(::_fileno(stderr)) != 0;
}

Utf8Console::Utf8Console() {
    // 0 when the program has no console: nothing to set or restore.
    const UINT current = ::GetConsoleOutputCP();
    if (current != 0 && current != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
        previousCodePage_ = current;
}

Utf8Console::~Utf8Console() {
    if (previousCodePage_ != 0)
        ::SetConsoleOutputCP(previousCodePage_);
}

namespace {

// Written by the console's control handler (a thread of its own), read by
// stopSignalReceived().
volatile LONG caughtEvent = -1;
volatile LONG seenEvents = 0;  // a bit for each event handled once

BOOL WINAPI recordControlEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    const LONG bit = LONG{1} << event;
    if ((::InterlockedOr(&seenEvents, bit) & bit) != 0)
        return FALSE;  // the second request of its kind: the default, which ends the program
    ::InterlockedExchange(&caughtEvent, static_cast<LONG>(event));
    // Closing the console ends the program once the handler returns; the
    // time the system gives lets the run reach its next entry.
    if (event == CTRL_CLOSE_EVENT)
        ::Sleep(4000);
    return TRUE;
}

}  // namespace

void catchStopSignals() {
    ::SetConsoleCtrlHandler(recordControlEvent, TRUE);
}

StopSignal stopSignalReceived() {
    switch (caughtEvent) {
        case CTRL_CLOSE_EVENT:
            return StopSignal::kHangUp;
        case CTRL_C_EVENT:
            return StopSignal::kInterrupt;
        case CTRL_BREAK_EVENT:
            return StopSignal::kTerminate;
        default:
            return StopSignal::kNone;
    }
}

void ignoreBrokenPipe() {}

}  // namespace kuravel::platform
