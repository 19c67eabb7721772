/*
 * Draws the gauge on standard error and prints the result on standard output, with lineOpen_
 * recording whether a gauge line still needs its newline.
 */
#include "terminal_host.h"

#include <cstdio>
#include <string>

#include "cp932.h"

namespace kuravel::cli {

void TerminalHost::setProgress(int percent) {
    if (!showProgress_)
        return;
    // Padded to three places, so 5 drawn after 100 leaves no digit behind.
    std::fprintf(stderr, "\rkuravel-run: %3d%%", percent);
    std::fflush(stderr);
    lineOpen_ = true;
}

void TerminalHost::endProgressLine() {
    if (!lineOpen_)
        return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    lineOpen_ = false;
}

void TerminalHost::showResult(std::string_view sjisMessage) {
    endProgressLine();
    const std::string text = codec::utf8FromCp932(sjisMessage) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace kuravel::cli
