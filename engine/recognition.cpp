#include "recognition.h"

#include "log_reader.h"

namespace kuravel {

// Interim search until messages are recognised: reads the log through and
// forwards nothing.
bool FindNextMessage(RunState& s) {
    while (!s.LogFile.eof()) ReadLogLine(s, s.CurLine);
    return false;
}

}  // namespace kuravel
