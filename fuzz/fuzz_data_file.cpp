// Loading a forwarding data file of fuzzed bytes.

#include <cstdint>
#include <cstdlib>

#include "data_file.h"
#include "errors.h"
#include "fuzz_support.h"
#include "run_state.h"

using namespace kuravel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::workFile("data.KVD");
    fuzz::writeBytes(path, data, size);

    fuzz::CheckingHost host;
    RunState s;
    s.host = &host;
    s.DataFileName = path;
    try {
        LoadDataFile(s);
    } catch (const RunError& e) {
        if (e.exitCode() != ExitCode::kDataFile || e.file() != path)
            std::abort();
    }
    if (s.LogFile.isOpen())
        std::abort();
    if (s.BoardMapCount < 0 || s.BoardMapCount >= kBoardMapSize)
        std::abort();
    if (s.MailOptionCount < 0 || s.MailOptionCount > kMaxMailOptions)
        std::abort();
    if (s.BoardMap[0].SourceBoard != 0 || s.BoardMap[0].DestBoard != 0)
        std::abort();
    return 0;
}
