// The POSIX side of platform_process.h.

#include <unistd.h>

#include <system_error>

#include "platform_process.h"

namespace kuravel::platform {

int executablePath(std::filesystem::path& path) {
    std::error_code error;
    path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error.value();
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

Utf8Console::Utf8Console() = default;

Utf8Console::~Utf8Console() = default;

}  // namespace kuravel::platform
