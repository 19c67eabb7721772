// A whole forwarding run over fuzzed log bytes, with a fixed data file, in
// each of the four output formats.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "errors.h"
#include "fuzz_support.h"
#include "run.h"
#include "utf8_to_cp932.h"

using namespace kuravel;

namespace {

// Names, net IDs, a board map and mail options, as a user writes them.
constexpr std::string_view kDataFile =
    "; forwarding from NETA to NETB\r\n"
    "JAPAN\r\n"
    "KANTO TOKYO\r\n"
    "SHUTOKEN\r\n"
    "NETA\r\n"
    "NETB\r\n"
    "GATE01\r\n"
    "-\r\n"
    "3 12\r\n"
    "5 7 ; board five\r\n"
    "$10 -2\r\n"
    "99\r\n"
    "GATE02 NETC NETD\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dataFile = [] {
        const std::string path = fuzz::workFile("dest.KVD");
        fuzz::writeBytes(path, kDataFile.data(), kDataFile.size());
        return path;
    }();
    const std::string log = fuzz::workFile("in.LOG");
    fuzz::writeBytes(log, data, size);

    for (const std::string_view format : {"WTERM", "XTERM", "KTap", "KTXKTBBS"}) {
        const std::string pad = fuzz::workFile(std::string(format) + ".PAD");
        // Each input is a first run: no script and no history of one.
        std::filesystem::remove(pad);
        std::filesystem::remove(pad + ".history");

        fuzz::CheckingHost host;
        RunResult result;
        // A log that looks like UTF-8 is converted, as the front ends do.
        static codec::Utf8ToCp932 utf8;
        RunSettings settings{log, dataFile, pad, *ScriptFormatNamed(format)};
        settings.utf8Converter = &utf8;
        try {
            result = Run(settings, host);
        } catch (const RunError&) {
            // Nothing in a log ends a run before the log's end.
            std::abort();
        }
        // A run that ended has the gauge at 100, and every message it
        // counted has its whole entry. In WTERM only an entry's end lines are
        // "//" followed by "S": a body line "//" is written as " //".
        if (host.progress() != 100)
            std::abort();
        if (format == "WTERM" &&
            fuzz::countOf(fuzz::readBytes(pad), "\r\n//\r\nS\r\n") != result.forwarded)
            std::abort();
        // No line written is longer than a terminal program keeps.
        const std::string script = fuzz::readBytes(pad);
        for (std::size_t from = 0, end; from < script.size(); from = end + 2) {
            end = script.find("\r\n", from);
            if (end == std::string::npos || end - from > 255)
                std::abort();
        }
    }
    return 0;
}
