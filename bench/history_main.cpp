// kuravel-bench-history: gives a script a forwarding history of many
// messages, as years of forwarding leave one, so that a run against it can be
// timed beside a run against an empty one. The keys are made as a run makes
// them, from origin lines of messages on the boards and numbers a host has,
// dated in the ten years before the generated logs begin (1996).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "history/forwarding_history.h"
#include "random.h"
#include "run_files.h"
#include "script/origin_line.h"
#include "script/text_file.h"

int main(int argc, char** argv) {
    using namespace kuravel;
    if (argc != 3) {
        std::fputs("usage: kuravel-bench-history MESSAGES SCRIPT\n", stderr);
        return 2;
    }
    try {
        const auto messages = static_cast<std::size_t>(std::stoull(argv[1]));
        const std::filesystem::path scriptFile = argv[2];
        bench::Random random(20270102);
        const OriginLines lines("NETA", "NETB");
        std::vector<HistoryKey> keys;
        keys.reserve(messages);
        for (std::size_t i = 0; i < messages; ++i) {
            char date[32];
            std::snprintf(date, sizeof date, "%02d/%02d/%02d %02d:%02d:%02d",
                          random.between(86, 95), random.between(1, 12), random.between(1, 28),
                          random.between(0, 23), random.between(0, 59), random.between(0, 59));
            const std::string sender = "OLD" + std::to_string(random.between(10000, 99999));
            const auto board = static_cast<std::int16_t>(random.between(1, 30));
            const auto number = static_cast<std::int16_t>(random.between(1, 9999));
            std::string subject = "Subject ";
            subject += std::to_string(i);
            keys.push_back(EntryKey(lines.of(sender, board, number, date).view(), subject));
        }
        // In key order the table is written page after page.
        std::sort(keys.begin(), keys.end());
        TextWriter script;
        script.openLocked(scriptFile);
        ForwardingHistory history(ForwardingHistory::PathFor(scriptFile));
        for (const HistoryKey& key : keys)
            history.add(key);
        history.commit(RecordableState(script));
        script.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kuravel-bench-history: %s\n", e.what());
        return 1;
    }
    return 0;
}
