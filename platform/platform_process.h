#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The running program as the operating system sees it (the POSIX or the
// Win32 side, like platform_file.h).
namespace kuravel::platform {

// The path of the program's own executable: 0, or the error.
int executablePath(std::filesystem::path& path);

// The program's arguments in UTF-8, the program's name first. POSIX passes
// them as they are (a UTF-8 terminal gives UTF-8); on Windows they are read
// from the system's UTF-16 command line, since argv holds them in the
// system's ANSI code page.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Standard error goes to a terminal (a console on Windows).
bool standardErrorIsTerminal();

}  // namespace kuravel::platform
