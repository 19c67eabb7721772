// A whole forwarding run over fuzzed log bytes, with a fixed data file, in
// each of the four output formats.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "errors.h"
#include "fuzz_support.h"
#include "run_driver.h"
#include "run_state.h"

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

class OneRow : public DestinationSource {
  public:
    OneRow(std::string dataFile, std::string padFile, std::string_view format)
        : cells_{"NETB", std::move(dataFile), fuzz::workDir() + "/", std::move(padFile),
                 std::string(format)} {}
    int DestCount() const override { return 1; }
    std::string_view Cell(int col, int row) const override {
        return row == 1 && col >= 0 && col < 5 ? std::string_view(cells_[col]) : std::string_view();
    }

  private:
    std::string cells_[5];
};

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
        const std::string pad = std::string(format) + ".PAD";
        std::filesystem::remove(fuzz::workFile(pad));

        fuzz::CheckingHost host;
        RunState s;
        s.host = &host;
        s.LogFileName = log;
        bool ended = true;
        try {
            SetUpRun(s, OneRow(dataFile, pad, format), "NETB");
        } catch (const FatalError& e) {
            // A malformed origin line in the log is the one foreseen end.
            if (e.exitCode() != 2)
                std::abort();
            ended = false;
        }
        if (s.LogFile.isOpen() || s.OutFile.isOpen())
            std::abort();
        if (!ended)
            continue;
        // A run that ended shows its count once, with the gauge at 100, and
        // every message it counted has its whole entry. In WTERM only an
        // entry's end lines are "//" followed by "S": a body line "//" is
        // written as " //".
        if (host.results() != std::vector<std::string>{ResultMessage(s.ForwardCount)} ||
            host.progress() != 100)
            std::abort();
        if (format == "WTERM" && fuzz::countOf(fuzz::readBytes(fuzz::workFile(pad)),
                                               "\r\n//\r\nS\r\n") != s.ForwardCount)
            std::abort();
    }
    return 0;
}
