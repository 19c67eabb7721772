#include "segmented_forwarding.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "errors.h"
#include "log/log_reader.h"
#include "recognition/kept_directives.h"
#include "recognition/message_scanner.h"
#include "script/text_file.h"

namespace kuravel {

namespace {

// The stretches' threads tell nobody of anything: the run's thread does.
class Quiet : public RunObserver {
    void progress(int) override {}
    bool wantsMessageOutcomes() const override { return false; }
};

// A message as a stretch's thread found it. Line numbers and bytes read are
// counted from the stretch's start.
struct FoundInStretch {
    std::int64_t offset = 0;       // of its header line in the log
    std::int64_t line = 0;         // its header line's number
    std::int64_t bytesRead = 0;    // behind it (LogReader::bytesRead)
    std::int64_t faultyLine = 0;   // kBadOriginLine
    Fate fate = Fate::kForwarded;  // before the gate: kForwarded for one it is asked about
    bool atEnd = false;            // no line is left behind it
    bool refused = false;          // a mail the writer cannot write
    bool cut = false;              // the log ends in its body: its entry was taken back
    // Its Details, for one asked about or told of; kNone for others.
    std::uint32_t details = kNone;
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
};

// What the gate and the observer hear of a message, and its entry: only
// for some of the messages, as it takes far more room.
struct Details {
    std::uint32_t header = kNone;  // in the stretch's headers, where an observer wants them
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    MailDirective mail;
    HistoryKey key;  // EntryKey of its entry's texts
    EntryAddress address;
    std::size_t entryFrom = 0;  // its entry in the stretch's entries
    std::size_t entryTo = 0;
};

// Where the run's thread goes on alone: the log's start or a header taken,
// and what was read in front of it.
struct GoOnAlone {
    std::int64_t offset = 0;
    std::int64_t linesBefore = 0;
    std::int64_t bytesBefore = 0;  // about: what was read up to the message before
};

struct Stretch {
    enum class End {
        kLogEnd,      // the log ended
        kPastItsEnd,  // a few headers were taken behind the stretch's end
        kFull,        // a message did not fit in memory: goOnAlone is its header
        kNoHeader,    // far behind the stretch's end no header came: goOnAlone is the last one
        // Reading it failed: goOnAlone is the last header taken, from which
        // the run's own thread reads the log again, and fails there in turn
        // where the failure was not a passing one.
        kFailed,
    };

    std::vector<FoundInStretch> found;  // in log order
    std::vector<Details> details;
    std::vector<MessageHeader> headers;
    std::string entries;
    End end = End::kLogEnd;
    GoOnAlone goOnAlone;
    // The stretch's number plus one once its thread is done with it.
    std::atomic<std::uint32_t> doneFor{0};

    // Empty for the next stretch it holds, its room kept.
    void clear() {
        found.clear();
        details.clear();
        headers.clear();
        entries.clear();
        end = End::kLogEnd;
    }
};

// The most threads that read stretches: the run's own thread, which takes
// their messages in order, is then the limit.
constexpr unsigned kStretchThreads = 5;

// Nor does it search for a header further than this behind its end: where
// a log holds none for long, the stretches there would each search to the
// next one.
constexpr std::int64_t kSearchPastTheEnd = 1 << 20;

// A stretch's thread stops behind this many headers past its end: the
// first of them is nearly always the first header of the next stretch too.
constexpr int kHeadersPastTheEnd = 8;

// The first line start at or behind `from`: behind a CR LF. The log's end
// where none is. Throws RunError.
std::int64_t lineStartFrom(const platform::File& file, const std::filesystem::path& name,
                           std::int64_t from) {
    if (from == 0)
        return 0;
    char piece[4096];
    for (std::int64_t at = from - 1;;) {
        const platform::ReadResult read = file.readAt(piece, sizeof piece, at);
        if (read.error != 0)
            throw RunError(Failure::kInputOutput, name, 0, read.error);
        if (read.bytes < 2)
            return std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i + 1 < read.bytes; ++i) {
            if (piece[i] == '\r' && piece[i + 1] == '\n')
                return at + static_cast<std::int64_t>(i) + 2;
        }
        at += static_cast<std::int64_t>(read.bytes) - 1;
    }
}

class StretchRun {
  public:
    StretchRun(const std::filesystem::path& log, std::int64_t logSize, const ForwardingRules& rules,
               ScriptFormat format, bool outcomes, std::int64_t stretchBytes)
        : log_(log),
          logSize_(logSize),
          rules_(rules),
          format_(format),
          outcomes_(outcomes),
          stretchBytes_(stretchBytes),
          count_(static_cast<std::uint32_t>((logSize + stretchBytes - 1) / stretchBytes)) {}

    ~StretchRun() { stopThreads(); }

    void startThreads(unsigned count) {
        if (const int error = file_.open(log_, platform::OpenMode::kRead))
            throw RunError(Failure::kInputOutput, log_, 0, error);
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back(&StretchRun::readStretches, this);
    }

    void stopThreads() noexcept {
        cancelled_.store(true);
        merged_.fetch_add(1);
        merged_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
    }

    std::size_t count() const { return count_; }
    std::int64_t nominalEnd(std::size_t k) const {
        return static_cast<std::int64_t>(k + 1) * stretchBytes_;
    }

    // Stretch k once its thread is done with it.
    Stretch& await(std::size_t k) {
        Stretch& stretch = slotOf(k);
        const auto wanted = static_cast<std::uint32_t>(k + 1);
        for (std::uint32_t done = stretch.doneFor.load(std::memory_order_acquire); done != wanted;
             done = stretch.doneFor.load(std::memory_order_acquire))
            stretch.doneFor.wait(done, std::memory_order_acquire);
        return stretch;
    }

    // The stretches in front of k are taken: their room holds the ones
    // further ahead from now on.
    void taken(std::size_t k) {
        merged_.store(static_cast<std::uint32_t>(k), std::memory_order_release);
        merged_.notify_all();
    }

  private:
    // The threads read up to this many stretches in front of the one being
    // taken, in as many rooms, used again and again.
    static constexpr std::uint32_t kAhead = 8;

    Stretch& slotOf(std::size_t k) { return slots_[k % kAhead]; }

    void readStretches() noexcept {
        TextWriter out;
        std::optional<ScriptWriter> writer;
        std::optional<LogReader> log;
        KeptDirectives kept;
        Quiet quiet;
        try {
            out.openInMemory();
            writer.emplace(out, rules_, format_);
        } catch (...) {
            // Each stretch then fails on its own below.
        }
        for (;;) {
            const std::uint32_t k = next_.fetch_add(1);
            if (k >= count_)
                return;
            for (;;) {
                const std::uint32_t merged = merged_.load(std::memory_order_acquire);
                if (cancelled_.load())
                    return;
                if (k < merged + kAhead)
                    break;
                merged_.wait(merged, std::memory_order_acquire);
            }
            Stretch& stretch = slotOf(k);
            stretch.clear();
            try {
                if (!writer)
                    throw RunError(Failure::kInputOutput, platform::nullDevicePath());
                read(stretch, k, log, quiet, kept, out, *writer);
            } catch (...) {
                leaveFromTheLast(stretch, Stretch::End::kFailed);
            }
            stretch.doneFor.store(k + 1, std::memory_order_release);
            stretch.doneFor.notify_all();
        }
    }

    // The thread's reader, kept from stretch to stretch with its room.
    void read(Stretch& stretch, std::size_t k, std::optional<LogReader>& log, RunObserver& quiet,
              KeptDirectives& kept, TextWriter& out, ScriptWriter& writer) {
        const std::int64_t from =
            lineStartFrom(file_, log_, static_cast<std::int64_t>(k) * stretchBytes_);
        stretch.end = Stretch::End::kLogEnd;
        if (from >= logSize_)
            return;
        out.takeBack(0);  // what an entry too large left
        const LogReader::Start start{from, 0, 0, false};
        if (log)
            log->reopen(start);
        else
            log.emplace(log_, logSize_, quiet, MessageScanner::HeaderFirstBytes(), start);
        MessageScanner scanner(*log);
        const std::int64_t end = nominalEnd(k);
        scanner.endSearchAt(end + kSearchPastTheEnd);
        int pastTheEnd = 0;
        std::int64_t bytesRead = 0;
        // The run's own thread goes on from this message's header.
        const auto leaveFrom = [&](Stretch::End why, const FoundMessage& message) {
            stretch.end = why;
            stretch.goOnAlone = {message.offset, message.line - 1, bytesRead};
        };
        while (!scanner.atEnd() && !cancelled_.load(std::memory_order_relaxed)) {
            const std::optional<FoundMessage> message = scanner.nextMessage();
            if (!message) {
                if (scanner.searchEnded())
                    leaveFromTheLast(stretch, Stretch::End::kNoHeader);
                break;
            }
            if (message->offset >= end && ++pastTheEnd > kHeadersPastTheEnd) {
                leaveFrom(Stretch::End::kPastItsEnd, *message);
                break;
            }
            FoundInStretch found;
            found.offset = message->offset;
            found.line = message->line;
            // More directive lines than memory holds are left to the run's
            // own thread, which keeps them in a file.
            const Decision decision =
                Decide(rules_, message->board, scanner, kept, KeptDirectives::kHeld);
            if (decision.tooManyKept) {
                leaveFrom(Stretch::End::kFull, *message);
                break;
            }
            found.fate = message->read ? decision.fate : Fate::kNotRead;
            if (found.fate == Fate::kForwarded && scanner.atEnd())
                found.fate = Fate::kLogEndsInBody;  // no body yet
            found.faultyLine = decision.faultyLine;
            MessageHeader header;
            if (found.fate == Fate::kForwarded || outcomes_) {
                header = scanner.header();
                found.details = static_cast<std::uint32_t>(stretch.details.size());
                Details& details = stretch.details.emplace_back();
                details.mail = decision.mail;
                if (outcomes_) {
                    details.header = static_cast<std::uint32_t>(stretch.headers.size());
                    stretch.headers.push_back(header);
                }
            }
            if (found.fate == Fate::kForwarded) {
                Details& details = stretch.details.back();
                const Entry entry{header, details.mail, kept};
                if (writer.refuses(entry)) {
                    found.refused = true;
                } else {
                    const EntryTexts texts = writer.textsOf(header);
                    details.key = EntryKey(texts.originLine.view(), texts.subject.view());
                    details.address = writer.addressOf(header, details.mail);
                    // The writer's buffer holds one entry at a time, which
                    // is then kept with the stretch; a larger one is left
                    // to the run's own thread.
                    try {
                        found.cut = !writer.write(entry, details.address, texts, scanner);
                    } catch (const TextWriter::Full&) {
                        stretch.details.pop_back();
                        leaveFrom(Stretch::End::kFull, *message);
                        break;
                    }
                    const std::string_view written = out.buffered().value_or(std::string_view{});
                    details.entryFrom = stretch.entries.size();
                    stretch.entries += written;
                    details.entryTo = stretch.entries.size();
                    out.takeBack(0);
                }
            }
            bytesRead = found.bytesRead = scanner.bytesRead();
            found.atEnd = scanner.atEnd();
            stretch.found.push_back(found);
        }
    }

    // The run's own thread goes on from the last header taken, or from the
    // log's start.
    static void leaveFromTheLast(Stretch& stretch, Stretch::End why) {
        stretch.end = why;
        stretch.goOnAlone = {};
        if (stretch.found.empty())
            return;
        const FoundInStretch last = stretch.found.back();
        stretch.found.pop_back();
        const std::int64_t before = stretch.found.empty() ? 0 : stretch.found.back().bytesRead;
        stretch.goOnAlone = {last.offset, last.line - 1, before};
    }

    const std::filesystem::path log_;
    const std::int64_t logSize_;
    const ForwardingRules& rules_;
    const ScriptFormat format_;
    const bool outcomes_;
    const std::int64_t stretchBytes_;
    platform::File file_;        // for the stretches' line starts
    const std::uint32_t count_;  // of stretches
    Stretch slots_[kAhead];
    std::atomic<std::uint32_t> next_{0};    // the next stretch a thread takes
    std::atomic<std::uint32_t> merged_{0};  // the stretches taken by the run's thread
    std::atomic<bool> cancelled_{false};
    std::vector<std::thread> threads_;
};

// The index of the message whose header stands at offset, among those of a
// stretch.
std::optional<std::size_t> foundAt(const Stretch& stretch, std::int64_t offset) {
    const auto at = std::lower_bound(
        stretch.found.begin(), stretch.found.end(), offset,
        [](const FoundInStretch& found, std::int64_t o) { return found.offset < o; });
    if (at == stretch.found.end() || at->offset != offset)
        return std::nullopt;
    return static_cast<std::size_t>(at - stretch.found.begin());
}

}  // namespace

ForwardCounts ForwardLogInStretches(const std::filesystem::path& logPath, std::int64_t logSize,
                                    const ForwardingRules& rules, ScriptFormat format,
                                    ScriptWriter& writer, RunObserver& observer, EntryGate& gate,
                                    std::int64_t stretchBytes) {
    ForwardCounts counts;
    const bool tells = observer.wantsMessageOutcomes();
    if (!gate.goOn()) {
        counts.stopped = logSize > 0;
        return counts;
    }
    StretchRun run(logPath, logSize, rules, format, tells, stretchBytes);
    // One processor is the run's own.
    const unsigned processors = std::thread::hardware_concurrency();
    run.startThreads(std::clamp(processors > 1 ? processors - 1 : 1u, 1u, kStretchThreads));

    int percent = 0;
    std::int64_t nextStopCheck = kBytesBetweenStopChecks;
    // The stretch being taken, from the header at `from` on, and what its
    // counts lack.
    std::size_t k = 0;
    std::int64_t from = 0;
    std::int64_t lineBase = 0;
    std::int64_t bytesBase = 0;
    for (;;) {
        Stretch& stretch = run.await(k);
        bool switched = false;
        for (const FoundInStretch& found : stretch.found) {
            if (found.offset < from)
                continue;
            if (k + 1 < run.count() && found.offset >= run.nominalEnd(k)) {
                const Stretch& next = run.await(k + 1);
                if (const std::optional<std::size_t> same = foundAt(next, found.offset)) {
                    lineBase += found.line - next.found[*same].line;
                    bytesBase += found.bytesRead - next.found[*same].bytesRead;
                    from = found.offset;
                    run.taken(++k);
                    switched = true;
                    break;
                }
            }
            const std::int64_t bytesRead = bytesBase + found.bytesRead;
            static const Details kNoDetails{};
            const Details& details = found.details == FoundInStretch::kNone
                                         ? kNoDetails
                                         : stretch.details[found.details];
            MessageHeader header = details.header == Details::kNone
                                       ? MessageHeader{}
                                       : stretch.headers[details.header];
            header.line = lineBase + found.line;
            const MessageToForward message{header, details.mail};
            const auto tell = [&](Fate fate, const EntryAddress* address = nullptr) {
                if (tells)
                    observer.messageDecided(OutcomeOf(header, fate, address));
            };
            if (found.fate != Fate::kForwarded) {
                const std::int64_t faultyLine = lineBase + found.faultyLine;
                if (found.fate == Fate::kLogEndsInBody)
                    counts.logEndsInBody = true;
                if (found.fate == Fate::kBadOriginLine)
                    counts.badOriginLines.push_back(faultyLine);
                if (tells)
                    TellPassedOver(observer, header, found.fate, faultyLine);
            } else if (found.refused) {
                ++counts.refusedRecipient;
                tell(Fate::kRefused);
            } else if (!gate.admit(message, details.key)) {
                ++counts.leftOut;
                tell(Fate::kAlreadyForwarded);
            } else if (found.cut) {
                counts.logEndsInBody = true;
                gate.takenBack(message);
                tell(Fate::kLogEndsInBody);
            } else {
                writer.writeWritten(
                    std::string_view(stretch.entries)
                        .substr(details.entryFrom, details.entryTo - details.entryFrom));
                ++counts.forwarded;
                tell(Fate::kForwarded, &details.address);
            }
            const int now = LogReader::Percent(bytesRead, logSize);
            if (now > percent)
                observer.progress(percent = now);
            // Asked behind every message that went to the gate, and now and
            // then between the others, as ForwardLog asks.
            if (found.fate == Fate::kForwarded || bytesRead >= nextStopCheck) {
                if (!gate.goOn()) {
                    // Between messages a stop is one; behind an entry, only
                    // where a line is left.
                    counts.stopped = found.fate != Fate::kForwarded || !found.atEnd;
                    return counts;
                }
                nextStopCheck = bytesRead + kBytesBetweenStopChecks;
            }
        }
        if (switched)
            continue;
        switch (stretch.end) {
            case Stretch::End::kLogEnd:
                if (percent < 100)
                    observer.progress(100);
                return counts;
            case Stretch::End::kFailed:
            case Stretch::End::kPastItsEnd:
            case Stretch::End::kFull:
            case Stretch::End::kNoHeader:
                break;
        }
        // The run's thread alone from a header taken: the messages behind it
        // are those the stretch's thread would have found.
        run.stopThreads();
        const GoOnAlone& at = stretch.goOnAlone;
        LogReader log(logPath, logSize, observer, MessageScanner::HeaderFirstBytes(),
                      LogReader::Start{at.offset, lineBase + at.linesBefore,
                                       bytesBase + at.bytesBefore, true, percent});
        const ForwardCounts rest = ForwardLog(log, rules, writer, observer, gate);
        counts.forwarded += rest.forwarded;
        counts.leftOut += rest.leftOut;
        counts.refusedRecipient += rest.refusedRecipient;
        counts.badOriginLines.insert(counts.badOriginLines.end(), rest.badOriginLines.begin(),
                                     rest.badOriginLines.end());
        counts.logEndsInBody = counts.logEndsInBody || rest.logEndsInBody;
        counts.stopped = rest.stopped;
        if (log.progress() != 100 && !rest.stopped)
            observer.progress(100);
        return counts;
    }
}

}  // namespace kuravel
