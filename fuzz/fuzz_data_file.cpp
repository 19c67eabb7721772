// Loading a forwarding data file of fuzzed bytes.

#include <cstdint>
#include <cstdlib>

#include "errors.h"
#include "rules/forwarding_rules.h"
#include "fuzz_support.h"
#include "utf8_to_cp932.h"

using namespace kuravel;

// Any input must either load or be refused with a RunError; another exception leaves the function
// uncaught and ends the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::workFile("data.KVD");
    fuzz::writeBytes(path, data, size);

    try {
        // UTF-8 as the front ends convert it.
        static codec::Utf8ToCp932 utf8;
        const ForwardingRules rules = ForwardingRules::Load(path, &utf8);
        // A list filled exactly to its limit is accepted, and 0 must pass the board filter
        // whatever the file holds.
        if (rules.boardMap().size() > ForwardingRules::kMaxBoardMappings ||
            rules.mailOptions().size() > ForwardingRules::kMaxMailOptions ||
            !rules.passesBoardFilter(0))
            std::abort();
    } catch (const RunError& e) {
        // A refusal must also blame the data file, by exit code and path.
        if (e.exitCode() != ExitCode::kDataFile || e.file() != path)
            std::abort();
    }
    return 0;
}
