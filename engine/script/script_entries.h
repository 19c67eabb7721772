#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "run.h"
#include "script/text_file.h"

// Reading an upload script back: the entries the script writer wrote, each
// with the texts that make its key in the forwarding history.

namespace kuravel {

// One whole entry of a script, from its opening lines to its closing ones.
struct ScriptEntry {
    std::string_view originLine;  // the line right before the empty line behind the head
    std::string_view subject;     // as the opening lines hold it
    std::int64_t end = 0;         // the byte behind its last line end
};

struct ScriptEntries {
    std::int64_t count = 0;
    std::int64_t end = 0;  // behind the last whole entry; 0 for none
    // Behind the last whole entry the script holds the beginning of one more,
    // which a run that did not finish left behind.
    bool cutEntryAtEnd = false;
};

// Reads the script, in the format it was written in, from its first byte to
// its end, and calls onEntry for each whole entry in turn (the texts are
// valid during the call only). Lines that open no entry between entries
// (text someone added) are passed over. Throws RunError
// (Failure::kInputOutput).
ScriptEntries ReadScriptEntries(const TextWriter& script, ScriptFormat format,
                                const std::function<void(const ScriptEntry&)>& onEntry);

}  // namespace kuravel
