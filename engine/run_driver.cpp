#include "run_driver.h"

#include "data_file.h"
#include "errors.h"
#include "log_reader.h"
#include "recognition.h"
#include "script_writer.h"

namespace kuravel {

namespace {

// Flushes and closes the script; a write that does not reach the disk
// throws the run's write failure.
void CloseScript(RunState& s) {
    s.OutFile.close();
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
        s.host->progress(100);
    }
}

}  // namespace

void MainSequence(RunState& s) {
    OpenScript(s);
    try {
        s.ForwardCount = 0;
        LoadDataFile(s);
        if (!s.LogFileName.empty())
            ReadLog(s);
    } catch (...) {
        // The script keeps what was written before the failure. After a
        // failed write, whatever is still buffered is tried once more.
        s.LogFile.close();
        CloseScript(s);
        throw;
    }
    CloseScript(s);
    ShowFullProgress(s);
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

}  // namespace kuravel
