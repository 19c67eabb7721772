/*
 * Gathers report text in memory and hands it on in large pieces, to a file or to standard output.
 * write() only appends until the buffer is big enough, and close() sends the remainder.
 * Destruction alone writes nothing, so close() must come after the last write().
 */
#include "report_output.h"

#include <cerrno>
#include <cstdio>

#include "errors.h"

namespace kuravel::cli {

namespace {

constexpr std::size_t kPiece = 64 << 10;

}  // namespace

ReportOutput::ReportOutput(const std::filesystem::path& path)
    : path_(path), standardOutput_(isStandardOutput(path)) {
    if (standardOutput_)
        return;
    if (const int error = file_.open(path, platform::OpenMode::kWriteTruncate); error != 0)
        throw RunError(Failure::kInputOutput, path, 0, error);
}

ReportOutput::~ReportOutput() = default;

void ReportOutput::write(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kPiece)
        flush();
}

void ReportOutput::flush() {
    if (pending_.empty())
        return;
    if (standardOutput_) {
        // Cleared so that a leftover errno is not reported as this failure; EIO stands in when the
        // library sets none.
        errno = 0;
        if (std::fwrite(pending_.data(), 1, pending_.size(), stdout) != pending_.size() ||
            std::fflush(stdout) != 0)
            throw RunError(Failure::kInputOutput, path_, 0, errno != 0 ? errno : EIO);
    } else if (const int error = file_.writeAll(pending_.data(), pending_.size()); error != 0) {
        throw RunError(Failure::kInputOutput, path_, 0, error);
    }
    pending_.clear();
}

void ReportOutput::close() {
    if (closed_)
        return;
    // Set before flush(), which may throw: a second close() then returns at once instead of
    // writing again.
    closed_ = true;
    flush();
    if (!standardOutput_) {
        if (const int error = file_.close(); error != 0)
            throw RunError(Failure::kInputOutput, path_, 0, error);
    }
}

}  // namespace kuravel::cli
