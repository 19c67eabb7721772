// kuravel-run: the forwarding run from the command line.

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "arguments.h"
#include "command_observer.h"
#include "errors.h"
#include "platform_process.h"
#include "report_output.h"
#include "run_command.h"
#include "run_messages.h"
#include "terminal_progress.h"

namespace {

using kuravel::ExitCode;

int exitStatus(ExitCode code) {
    return static_cast<int>(code);
}

// Every message on standard error names the program first.
void printError(const std::string& text) {
    std::fputs(("kuravel-run: " + text + "\n").c_str(), stderr);
}

// The result on standard output. false with errno set when it did not get
// there (a closed pipe, a full disk).
bool printResult(const std::string& text) {
    const std::string line = text + "\n";
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), stdout) == line.size();
    return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kuravel;
    const platform::Utf8Console console;
    cli::TerminalProgress progress(platform::standardErrorIsTerminal());
    const std::vector<std::string> arguments = platform::utf8Arguments(argc, argv);
    std::vector<const char*> args;
    for (const std::string& argument : arguments)
        args.push_back(argument.c_str());
    try {
        const cli::Command command = cli::ParseArguments(args);
        if (command.form == cli::Command::Form::kHelp) {
            std::fputs(cli::UsageText().c_str(), stdout);
            return exitStatus(ExitCode::kDone);
        }
        if (command.form == cli::Command::Form::kVersion) {
            printResult(cli::VersionText());
            return exitStatus(ExitCode::kDone);
        }
        if (command.form == cli::Command::Form::kCheck) {
            printResult(cli::CheckDataFile(command));
            return exitStatus(ExitCode::kDone);
        }
        if (command.form == cli::Command::Form::kRebuildHistory) {
            printResult(cli::RebuildHistoryOf(command));
            return exitStatus(ExitCode::kDone);
        }
        // A reader of standard output that has gone is an error of the
        // output (below), not the end of the program in the middle of a run.
        platform::ignoreBrokenPipe();
        platform::catchStopSignals();
        cli::CommandObserver observer(progress);
        const RunResult result = cli::RunCommand(command, observer);
        progress.endLine();
        // A report or a script on standard output keeps it to itself.
        if (cli::ReportOutput::isStandardOutput(command.reportFile) ||
            command.scriptToStandardOutput()) {
            printError(ResultText(result));
        } else if (!printResult(ResultText(result))) {
            const int error = errno != 0 ? errno : EIO;
            // The script was written: standard error says so, in case the
            // result was lost with standard output.
            printError("standard output: " + SystemReason(error) + "\n" + ResultText(result));
            return exitStatus(ExitCode::kInputOutput);
        }
        return exitStatus(ExitCodeOf(result));
    } catch (const cli::UsageError& e) {
        progress.endLine();
        std::string text = e.what();
        if (e.showUsage()) {
            const std::string& usage = cli::UsageText();
            text += "\n" + usage.substr(0, usage.find("\n\n"));
        }
        printError(text);
        return exitStatus(ExitCode::kUsage);
    } catch (const RunError& e) {
        progress.endLine();
        printError(ErrorText(e));
        const ExitCode stopped = cli::StoppedExitCode();
        return exitStatus(stopped != ExitCode::kDone ? stopped : e.exitCode());
    } catch (const std::exception& e) {
        progress.endLine();
        printError(std::string("internal error: ") + e.what());
        return exitStatus(ExitCode::kInternal);
    }
}
