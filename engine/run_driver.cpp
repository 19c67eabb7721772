#include "run_driver.h"

#include <array>
#include <string>

#include "data_file.h"
#include "errors.h"
#include "log_reader.h"
#include "recognition.h"
#include "script_writer.h"
#include "texts.h"

namespace kuravel {

namespace {

// The columns of a destination row.
constexpr int kNetNameColumn = 0;
constexpr int kDataFileColumn = 1;
constexpr int kOutDirColumn = 2;
constexpr int kPadFileColumn = 3;
constexpr int kFormatColumn = 4;

// The names of the format codes 0 to 3.
constexpr std::array<std::string_view, 4> kFormatNames = {"WTERM", "XTERM", "KTap", "KTXKTBBS"};

// Flushes and closes the script. A write that does not reach the disk is the
// program's write failure.
void CloseScript(RunState& s) {
    try {
        s.OutFile.close();
    } catch (const WriteError&) {
        throw FatalError(std::string(texts::kWriteFailed), 2);
    }
}

void OpenScript(RunState& s) {
    // Only a script that does not exist yet is created: an existing one that
    // cannot be opened for appending is an error and keeps its contents.
    if (!s.OutFile.openAppend(s.OutFileName))
        s.OutFile.create(s.OutFileName);
}

void ReadLog(RunState& s) {
    s.LogFile.open(s.LogFileName, &kMessageFirstBytes);
    s.LineNo = 0;
    s.BytesRead = 0;
    s.Progress = 0;   // the gauge stands at 0 when a run begins
    s.GaugeSpan = 0;  // its range is worked out at the first line
    while (!s.LogFile.eof())
        ProcessLog(s);
    s.LogFile.close();
}

void ShowFullProgress(RunState& s) {
    if (s.Progress != 100) {
        s.Progress = 100;
        s.host->setProgress(100);
    }
}

}  // namespace

void SetUpRun(RunState& s, const DestinationSource& grid, std::string_view netName) {
    // Nothing to measure without a log; the run then reads no log at all.
    s.LogSize = s.LogFileName.empty() ? 0 : fileSize(s.LogFileName);

    // Every row is compared, so of several rows with the same net name the
    // last one decides. A row whose format cell holds no format name keeps
    // the format of the run before.
    for (int row = 1; row <= grid.DestCount(); ++row) {
        if (grid.Cell(kNetNameColumn, row) != netName)
            continue;
        s.DataFileName = grid.Cell(kDataFileColumn, row);
        s.OutFileName = std::string(grid.Cell(kOutDirColumn, row)) +
                        std::string(grid.Cell(kPadFileColumn, row));
        const int format = FormatCode(grid.Cell(kFormatColumn, row));
        if (format >= 0)
            s.OutFormat = static_cast<std::uint8_t>(format);
    }
    MainSequence(s);
}

void MainSequence(RunState& s) {
    OpenScript(s);
    try {
        s.ForwardCount = 0;
        LoadDataFile(s);
        if (!s.LogFileName.empty())
            ReadLog(s);
    } catch (const WriteError&) {
        // A write to the script failed on the way; whatever is still
        // buffered is tried once more, then the run ends as a failed write.
        s.LogFile.close();
        CloseScript(s);
        throw FatalError(std::string(texts::kWriteFailed), 2);
    } catch (...) {
        // The script keeps what was written before the failure.
        s.LogFile.close();
        CloseScript(s);
        throw;
    }
    CloseScript(s);
    ShowFullProgress(s);
    s.host->showResult(ResultMessage(s.ForwardCount));
}

void ProcessLog(RunState& s) {
    if (!s.LogFile.eof())
        ReadLogLine(s, s.CurLine);
    while (!s.LogFile.eof()) {
        if (FindNextMessage(s)) {
            ++s.ForwardCount;
            WriteMessage(s);
        }
    }
}

std::string ResultMessage(std::int64_t forwardCount) {
    if (forwardCount <= 0)
        return std::string(texts::kNoMessagesForwarded);
    return std::string(texts::kForwardedBefore) + std::to_string(forwardCount) +
           std::string(texts::kForwardedAfter);
}

int FormatCode(std::string_view name) {
    for (std::size_t code = 0; code < kFormatNames.size(); ++code) {
        if (name == kFormatNames[code])
            return static_cast<int>(code);
    }
    return -1;
}

std::string_view FormatName(int code) {
    if (code < 0 || code >= static_cast<int>(kFormatNames.size()))
        return {};
    return kFormatNames[static_cast<std::size_t>(code)];
}

}  // namespace kuravel
