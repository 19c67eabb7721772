// kuravel-run: the forwarding run from the command line.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "arguments.h"
#include "cp932.h"
#include "errors.h"
#include "run_command.h"
#include "run_state.h"
#include "terminal_host.h"

namespace {

constexpr int kExitIoError = 3;
constexpr int kExitUsage = 64;
constexpr int kExitInternal = 70;

void printError(const std::string& text) {
    std::fputs((text + "\n").c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kuravel;
    codec::installPathEncoder();
    cli::TerminalHost host(::isatty(STDERR_FILENO) == 1);
    try {
        const cli::Command command =
            cli::ParseArguments(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
        if (command.form == cli::Command::Form::kHelp) {
            std::fputs(std::string(cli::UsageText()).c_str(), stdout);
            return 0;
        }
        RunState s;
        s.host = &host;
        cli::RunCommand(command, s);
        return 0;
    } catch (const cli::UsageError& e) {
        host.endProgressLine();
        std::string text = std::string("kuravel-run: ") + e.what();
        if (e.showUsage()) {
            const std::string_view usage = cli::UsageText();
            text += "\n" + std::string(usage.substr(0, usage.find("\n\n")));
        }
        printError(text);
        return kExitUsage;
    } catch (const FatalError& e) {
        host.endProgressLine();
        printError(codec::utf8FromCp932(e.message()));
        return e.exitCode();
    } catch (const IoError& e) {
        host.endProgressLine();
        printError(codec::utf8FromCp932(e.path()) + ": " + e.reason());
        return kExitIoError;
    } catch (const std::exception& e) {
        host.endProgressLine();
        printError(std::string("kuravel-run: internal error: ") + e.what());
        return kExitInternal;
    }
}
