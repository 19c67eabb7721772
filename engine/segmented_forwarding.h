#pragma once

#include <cstdint>
#include <filesystem>

#include "forwarding.h"
#include "rules/forwarding_rules.h"
#include "run.h"
#include "script/script_writer.h"

namespace kuravel {

// A Shift-JIS log file read with Kuravel's own texts alone, shared out
// between threads in stretches of about `stretchBytes` bytes. Each thread
// recognises the messages of its stretch as a run from the stretch's first
// line would, and writes each entry into memory whether the gate will admit
// it or not; the run's thread then takes them in log order, asks the gate,
// tells the observer and writes the admitted entries, as ForwardLog does.
//
// A stretch is taken from the first header that both its thread and the
// thread of the stretch before it take as a header: from a header taken
// while looking for the next message, the messages behind it are the same
// whatever came before it, as the scanner then holds nothing but that line.
// Where no such header is found soon behind a stretch's end, or a stretch's
// entries do not fit in memory, the rest of the log is read by the run's
// thread alone, from a header already taken, with ForwardLog.
//
// The same counts, script and outcomes as ForwardLog(log, rules, writer,
// observer, gate) over the whole log, but for the percentages of the gauge,
// which go by the stretches' bytes; throws what ForwardLog throws.
ForwardCounts ForwardLogInStretches(const std::filesystem::path& log, std::int64_t logSize,
                                    const ForwardingRules& rules, ScriptFormat format,
                                    ScriptWriter& writer, RunObserver& observer, EntryGate& gate,
                                    std::int64_t stretchBytes);

}  // namespace kuravel
