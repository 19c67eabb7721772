/*
 * Redraws one standard error line with a percentage or a byte count; lineOpen_ lets endLine() add
 * a newline only after something was drawn.
 */
#include "terminal_progress.h"

#include <cstdio>

namespace kuravel::cli {

void TerminalProgress::progress(int percent) {
    if (!show_)
        return;
    std::fprintf(stderr, "\rkuravel-run: %3d%%", percent);
    std::fflush(stderr);
    lineOpen_ = true;
}

void TerminalProgress::bytesRead(std::int64_t bytes) {
    if (!show_)
        return;
    // Whole KiB, rounded down: 1536 bytes show as 1.
    std::fprintf(stderr, "\rkuravel-run: %lld KiB read", static_cast<long long>(bytes >> 10));
    std::fflush(stderr);
    lineOpen_ = true;
}

void TerminalProgress::endLine() {
    if (!lineOpen_)
        return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    lineOpen_ = false;
}

}  // namespace kuravel::cli
