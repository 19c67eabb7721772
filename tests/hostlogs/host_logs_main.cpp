// kuravel-host-logs: logs of the host of profiles/next-prev-reply.kvp in its
// three layouts, and how the upload scripts made from them compare with the
// messages that went in.
//
//   kuravel-host-logs write DIR     the logs (DIR/NAME.LOG) and NETB.KVD
//   kuravel-host-logs compare DIR   each DIR/NAME.PAD against its log
//
// measure.sh runs kuravel-run between the two.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_log.h"

namespace {

using namespace kuravel::hostlog;

// Both modes build their logs from this seed and kSessions, so compare gets the same messages that
// write put into the .LOG files. After a change to either, the logs must be written and run again
// before comparing.
constexpr std::uint64_t kSeed = 17;
constexpr int kSessions = 12;

struct Variant {
    const char* name;
    LogOptions options;
};

// The values follow the order of LogOptions: telegrams, corrections, english. Two values leave
// english at its default of false.
constexpr Variant kVariants[] = {
    {"plain", {false, false}},
    {"telegrams", {true, false}},
    {"corrections", {false, true}},
    {"both", {true, true}},
    {"english", {false, false, true}},
    {"english-both", {true, true, true}},
};

// The names are picked by the enumerator's value, so they must keep the order of Layout:
// kPromptAfter is 1 and gives "after-plain" for the first variant.
std::string logName(Layout layout, const Variant& v) {
    const char* const names[] = {"before", "after", "mark"};
    return std::string(names[static_cast<int>(layout)]) + "-" + v.name;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This also catches a file that could not be opened, since the stream then stays failed
    // through the write.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

int usage() {
    std::fputs("usage: kuravel-host-logs write|compare DIR\n", stderr);
    // A wrong call gets a status apart from the 1 that main returns for an exception.
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return usage();
    const std::string mode = argv[1];
    const std::filesystem::path dir = argv[2];
    try {
        if (mode == "write") {
            std::filesystem::create_directories(dir);
            writeFile(dir / "NETB.KVD", HostLogDataFile());
            for (Layout layout : kLayouts) {
                for (const Variant& v : kVariants)
                    writeFile(dir / (logName(layout, v) + ".LOG"),
                              GenerateHostLog(layout, v.options, kSeed, kSessions).bytes);
            }
            return 0;
        }
        if (mode != "compare")
            return usage();
        std::printf(
            "| log | layout | messages read | bodies exactly as written | other body | "
            "not forwarded | forwarded though not read |\n|---|---|---:|---:|---:|---:|---:|\n");
        std::vector<std::string> notes;
        for (Layout layout : kLayouts) {
            for (const Variant& v : kVariants) {
                // The log is generated again rather than read from DIR, because the bodies as
                // written are held in HostLog::read and not in the .LOG file.
                const HostLog log = GenerateHostLog(layout, v.options, kSeed, kSessions);
                const std::string name = logName(layout, v);
                // A script that cannot be opened reads as empty, so its row is still printed and
                // the table goes on.
                std::ifstream in(dir / (name + ".PAD"), std::ios::binary);
                const std::string script{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
                const BodyComparison c = CompareBodies(log, script);
                // The share is taken of the messages read: 3 exact of 4 prints 75.0%. With none
                // read, 0.0 is printed instead of dividing by zero.
                std::printf("| %s | %s | %d | %d (%.1f%%) | %d | %d | %d |\n", name.c_str(),
                            std::string(LayoutName(layout)).c_str(), c.expected, c.exact,
                            c.expected ? 100.0 * c.exact / c.expected : 0.0, c.wrong, c.missing,
                            c.extra);
                for (const std::string& d : c.firstDifferences)
                    notes.push_back(name + ": " + d);
            }
        }
        if (!notes.empty())
            std::printf("\nFirst differences:\n");
        for (const std::string& n : notes)
            std::printf("  %s\n", n.c_str());
        // Differences are reported but do not change the exit status.
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kuravel-host-logs: %s\n", e.what());
        return 1;
    }
}
