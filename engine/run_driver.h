#pragma once

#include <string>
#include <string_view>

#include "run_host.h"
#include "run_state.h"

namespace kuravel {

// The run setup, which the status window's BitBtn1Click performs: measures
// the log named by LogFileName, takes the data file, script path and format
// of the last destination row whose net name equals netName, and calls
// MainSequence. Throws IoError and FatalError.
void SetUpRun(RunState& s, const DestinationSource& grid, std::string_view netName);

// The run: opens the upload script, loads the data file, walks the log and
// shows the result. Whatever way it ends, the script is flushed and both
// files are closed before it returns or throws.
void MainSequence(RunState& s);

// Walks the log from its first line to its end.
void ProcessLog(RunState& s);

// "回送メッセージはありません。" or "回送メッセージが N 個ありました。"
std::string ResultMessage(std::int64_t forwardCount);

// The format code of a format name ("WTERM", "XTERM", "KTap", "KTXKTBBS";
// exact comparison), or -1 for any other text.
int FormatCode(std::string_view name);
// The format name of a code 0 to 3, or an empty text for any other code.
std::string_view FormatName(int code);

}  // namespace kuravel
