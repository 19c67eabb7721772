/*
 * Checks a run's paths, lists the files it works with, and finds where an existing script is to be
 * continued. A script's state is its length plus a digest of its last bytes; a later run hands
 * that record to CutBackToRecorded, which compares it with the script and cuts off what an
 * unfinished run left behind.
 */
#include "run_files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "errors.h"
#include "platform_file.h"

namespace kuravel {

namespace {

void checkRegular(const std::filesystem::path& path) {
    if (path.empty())
        return;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return;  // the open that follows says what is wrong
    if (!std::filesystem::is_regular_file(status))
        throw RunError(Failure::kNotRegularFile, path);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty())
        return false;
    std::error_code error;
    // Compares the files themselves, not the spelling of their paths, so a link to the same file
    // matches too. A script that does not exist yet matches nothing.
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Digests the tailLength bytes that end at length, not at the script's end: 100 and 30 give bytes
// 70 to 99. Callers keep tailLength between 0 and length.
std::uint64_t tailDigestOf(const TextWriter& script, std::int64_t length, std::int64_t tailLength) {
    std::string tail(static_cast<std::size_t>(tailLength), '\0');
    if (tailLength > 0)
        script.readAt(tail.data(), tail.size(), length - tailLength);
    return TailDigest(tail);
}

}  // namespace

void CheckRunFiles(const RunSettings& settings) {
    if (settings.scriptFile.empty() && !settings.dryRun && !settings.scriptToStandardOutput) {
        // No destination was found: no script to write. The system says why
        // a file of no name cannot be opened.
        platform::File none;
        throw RunError(Failure::kInputOutput, settings.scriptFile, 0,
                       none.open(settings.scriptFile, platform::OpenMode::kRead));
    }
    checkRegular(settings.dataFile);
    if (!settings.logFromStandardInput)
        checkRegular(settings.logFile);
    if (settings.scriptToStandardOutput)
        return;  // no file of the script's, and no history
    const std::filesystem::path history = ForwardingHistory::PathFor(settings.scriptFile);
    for (const auto& script : {settings.scriptFile, history}) {
        if (sameFile(script, settings.logFile) || sameFile(script, settings.dataFile))
            throw RunError(Failure::kSameFile, script);
    }
}

std::vector<std::filesystem::path> FilesOfRun(const RunSettings& settings) {
    std::vector<std::filesystem::path> files;
    if (!settings.logFromStandardInput)
        files.push_back(settings.logFile);
    files.push_back(settings.dataFile);
    if (!settings.scriptToStandardOutput && !settings.scriptFile.empty()) {
        files.push_back(settings.scriptFile);
        for (const std::filesystem::path& file : ForwardingHistory::FilesFor(settings.scriptFile))
            files.push_back(file);
    }
    std::erase_if(files, [](const std::filesystem::path& file) { return file.empty(); });
    return files;
}

CommittedScript RecordableState(const TextWriter& script) {
    return RecordableStateAt(script, script.size());
}

CommittedScript RecordableStateAt(const TextWriter& script, std::int64_t length) {
    // A script shorter than kTailDigestBytes is digested whole.
    const std::int64_t tailLength = std::min(length, kTailDigestBytes);
    return CommittedScript{length, tailLength, tailDigestOf(script, length, tailLength)};
}

bool CutBackToRecorded(TextWriter& script, const std::optional<CommittedScript>& recorded) {
    const std::int64_t size = script.size();
    // The lengths are tested before the digest, so the read stays inside the script. Bytes behind
    // the recorded length do not matter here.
    const bool holdsRecorded =
        recorded && size >= recorded->length && recorded->tailLength <= recorded->length &&
        recorded->tailLength >= 0 &&
        tailDigestOf(script, recorded->length, recorded->tailLength) == recorded->tailDigest;
    // With 500 bytes recorded and 620 found, an unfinished run loses its last 120; after a
    // finished run they stay, subject to cutAtCtrlZ().
    if (holdsRecorded && recorded->runInProgress) {
        script.cutTo(recorded->length);
        return false;
    }
    script.cutAtCtrlZ();
    // An empty script, or one without a record, does not count as changed.
    return recorded.has_value() && size > 0 && !holdsRecorded;
}

}  // namespace kuravel
