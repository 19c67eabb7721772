// kuravel-bench-gen: writes a synthetic log of at least a given size and the
// forwarding data file that goes with it (and, on request, a variant of it
// that maps no board). The same size and seed give the same bytes on every
// platform.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "line_sink.h"
#include "log_generator.h"

namespace {

// Without --seed this value starts the generator, so two runs with the same options write the same
// log.
constexpr std::uint64_t kDefaultSeed = 19960512;

void usage() {
    std::cerr << "usage: kuravel-bench-gen [--size SIZE [--seed N] [--directive-lines N]\n"
                 "                          [--random-numbers yes] --log LOG]\n"
                 "                         --data DATAFILE [--unmapped-data DATAFILE]\n"
                 "  --directive-lines N: the first session has one forwarded message with N\n"
                 "  directive lines (k, M and G as for SIZE).\n"
                 "  SIZE in bytes, or with k, M or G (10^3, 10^6, 10^9 bytes): 4M, 400M.\n"
                 "  The log holds whole sessions and ends with the first one that reaches SIZE.\n"
                 "  Without --size and --log only the data files are written.\n"
                 "  --random-numbers yes: each board's message numbers at random, not rising.\n"
                 "  --unmapped-data also writes the data file with no board mapped, which\n"
                 "  forwards only the private messages counted as forwarded_private.\n";
}

// Reads a decimal number with an optional one-letter factor: "4M" loses its M, leaves "4" and
// gives 4 * 1000000 = 4000000. Zero is refused, which lets main take a size of 0 to mean that
// --size was not given.
bool parseSize(std::string_view text, std::uint64_t& size) {
    std::uint64_t factor = 1;
    if (!text.empty()) {
        switch (text.back()) {
            case 'k':
            case 'K':
                factor = 1000;
                break;
            case 'm':
            case 'M':
                factor = 1000 * 1000;
                break;
            case 'g':
            case 'G':
                factor = 1000 * 1000 * 1000;
                break;
            default:
                break;
        }
        if (factor != 1)
            text.remove_suffix(1);
    }
    // Tested after the suffix is gone, so a bare "k" is refused as empty. A sign, a blank or
    // another letter, as in "4kB", fails the digit test.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    size = std::stoull(std::string(text)) * factor;
    return size > 0;
}

bool writeFile(const std::string& path, const std::string& contents) {
    // Binary mode keeps the CR LF pairs of the contents as they are. Text mode on Windows would
    // put another CR before each LF.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
    // Closing before the test flushes the stream, so a disk that fills up on the last buffered
    // bytes still counts as a failure.
    file.close();
    if (!file)
        std::cerr << path << ": cannot write\n";
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t size = 0;
    std::uint64_t seed = kDefaultSeed;
    std::uint64_t directiveLines = 0;
    bool randomNumbers = false;
    std::string logPath, dataPath, unmappedDataPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options come in pairs of name and value, so a last argument without a value ends in the
        // usage text, whatever its name.
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        const std::string value = argv[++i];
        // The body is empty because parseSize has already stored the result. When it returns
        // false, no later branch matches the name and the final else prints the usage.
        if (arg == "--size" && parseSize(value, size)) {
        } else if (arg == "--seed" && value.find_first_not_of("0123456789") == std::string::npos) {
            seed = std::stoull(value);
        } else if (arg == "--directive-lines" && parseSize(value, directiveLines)) {
        } else if (arg == "--random-numbers" && (value == "yes" || value == "no")) {
            randomNumbers = value == "yes";
        } else if (arg == "--log") {
            logPath = value;
        } else if (arg == "--data") {
            dataPath = value;
        } else if (arg == "--unmapped-data") {
            unmappedDataPath = value;
        } else {
            usage();
            return 2;
        }
    }
    // Size and log path must be given together or both left out. With --size 4M and no --log the
    // test is false != true, and the run stops here.
    if ((size == 0) != logPath.empty() || dataPath.empty()) {
        usage();
        return 2;
    }

    try {
        // The second file is tried only if a path was given for it and the first one was written.
        // writeFile has already reported a failure, so nothing more is printed.
        if (!writeFile(dataPath, kuravel::bench::ForwardingDataFile()) ||
            (!unmappedDataPath.empty() &&
             !writeFile(unmappedDataPath,
                        kuravel::bench::ForwardingDataFile(kuravel::bench::BoardMap::kNone))))
            return 1;

        if (logPath.empty())
            return 0;

        kuravel::bench::LineSink log(logPath);
        kuravel::bench::LogGenerator generator(seed, log, randomNumbers);
        if (directiveLines > 0)
            generator.writeSessionWithLongDirectiveBlock(directiveLines);
        // The size is tested between sessions, so the log never stops inside one. The session with
        // the long directive block counts towards the size and may reach it alone, in which case
        // this loop adds nothing.
        while (log.bytes() < size)
            generator.writeSession();
        // Closed before the summary, so an exception thrown here goes to the handler below and no
        // counts are printed.
        log.close();

        const auto& counts = generator.counts();
        std::printf(
            "bytes=%llu lines=%llu messages=%llu private=%llu forwarded=%llu mail=%llu "
            "forwarded_private=%llu\n",
            static_cast<unsigned long long>(log.bytes()),
            static_cast<unsigned long long>(log.lines()),
            static_cast<unsigned long long>(counts.messages),
            static_cast<unsigned long long>(counts.privateMessages),
            static_cast<unsigned long long>(counts.forwarded),
            static_cast<unsigned long long>(counts.forwardedAsMail),
            static_cast<unsigned long long>(counts.forwardedPrivate));
    } catch (const std::exception& e) {
        std::cerr << "kuravel-bench-gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
