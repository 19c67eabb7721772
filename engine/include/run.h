#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_profile.h"
#include "log_encoding.h"
#include "message_fate.h"
#include "text_converter.h"

// The forwarding run as the front ends see it: one call that takes the
// settings of one destination and returns what it did. Failures are thrown
// as RunError (errors.h).

namespace kuravel {

// The automatic-operation languages of the terminal programs that run an
// upload script; the values are the codes the destination list file stores.
enum class ScriptFormat : std::uint8_t { kWterm = 0, kXterm = 1, kKtap = 2, kKtxktbbs = 3 };

// The format of a name as the destination list shows it ("WTERM", "XTERM",
// "KTap", "KTXKTBBS"; exact comparison), or nothing for any other text.
std::optional<ScriptFormat> ScriptFormatNamed(std::string_view name);
std::string_view ScriptFormatName(ScriptFormat format);
// The format of a code 0 to 3, or nothing for any other code.
std::optional<ScriptFormat> ScriptFormatOfCode(int code);

// Everything one run needs to know: the log to read, the destination's
// forwarding data file, and the upload script it appends to in its format.
struct RunSettings {
    std::filesystem::path logFile;  // empty: no log is read and nothing is forwarded
    std::filesystem::path dataFile;
    std::filesystem::path scriptFile;
    ScriptFormat format = ScriptFormat::kWterm;
    // Forward the messages that the script's history has as forwarded too.
    bool resend = false;
    // The log's encoding, or nothing to work it out from its bytes
    // (LogEncodingOfFile).
    std::optional<TextEncoding> logEncoding = std::nullopt;
    // Converts what is UTF-8, a log or the data file, to Shift-JIS. Needed
    // for a UTF-8 log; without it a data file is read as it is.
    Utf8ToShiftJis* utf8Converter = nullptr;
    // Everything as in a run, but the script is neither created nor cut nor
    // written: the observer hears of every message all the same.
    bool dryRun = false;
    // Host profiles the run may use. By signature, it uses each one whose
    // signature is among the lines of the log's first kSignatureScanBytes
    // (host_profile_choice.h); otherwise all of them.
    std::vector<HostProfile> hostProfiles{};
    bool profilesBySignature = true;
    // The log is read from standard input instead of logFile, which names it
    // in messages. Its size is not known: the observer hears the bytes read.
    // Its encoding is Shift-JIS unless logEncoding says otherwise.
    bool logFromStandardInput = false;
    // The script goes to standard output instead of scriptFile: not locked,
    // not cut back, and without a history, as a stream cannot be looked at
    // again; every message found goes to it.
    bool scriptToStandardOutput = false;
    // A log file of at least stretchesFrom bytes, Shift-JIS and read with
    // Kuravel's own texts alone, is shared out between threads in stretches
    // of about stretchBytes bytes; what the run does is the same either way.
    std::int64_t stretchesFrom = std::int64_t{8} << 20;
    std::int64_t stretchBytes = std::int64_t{256} << 10;
};

// What a run reports while it reads the log.
class RunObserver {
  public:
    virtual ~RunObserver() = default;

    // The share of the log read, a whole percentage from 0 to 100. Called
    // only when the value changes, so an observer may paint at once; the run
    // ends at 100.
    virtual void progress(int percent) = 0;

    // For a log whose size is not known (standard input): the bytes of it
    // read so far, now and then, instead of percentages.
    virtual void bytesRead(std::int64_t bytes) { (void)bytes; }

    // Every message header the run recognised, in log order, once its fate
    // is known: the same decision that writes the script or not.
    virtual void messageDecided(const MessageOutcome& outcome) { (void)outcome; }
    // Whether messageDecided() does anything with what it is told. One that
    // does not says so, and is then told of no message: the run takes a
    // header's fields apart only for the messages it may forward.
    virtual bool wantsMessageOutcomes() const { return true; }

    // Asked at every entry boundary: a request ends the run there, with
    // everything up to it written and recorded, by a RunError of the
    // request's kind (errors.h). The engine installs no signal handlers;
    // a front end that takes signals answers from them.
    enum class Stop { kNone, kHangUp, kInterrupt, kTerminate };
    virtual Stop stopRequested() { return Stop::kNone; }
};

struct RunResult {
    std::int64_t forwarded = 0;  // messages appended to the script
    // Messages that would have gone but were in the script's forwarding
    // history already (RunSettings::resend off), or came earlier in the log.
    std::int64_t leftOutAsForwarded = 0;
    // Mails whose recipient or net ID is not a plain word, not forwarded.
    std::int64_t refusedRecipient = 0;
    // Messages not forwarded for a faulty directive line (Fate::kBadOriginLine):
    // that line's number in the log, in log order.
    std::vector<std::int64_t> badOriginLines{};
    // The log ends inside the body of a message that would have gone
    // (Fate::kLogEndsInBody): it was left out, to go with a longer log.
    bool logEndsInBody = false;
    // The script was not what the history recorded last time (emptied or
    // edited since): it was appended to as it stands, nothing cut.
    bool scriptChangedSinceLastRun = false;
    // The encoding the log was read in; for UTF-8, how many of its
    // characters Shift-JIS cannot hold and became 〓.
    TextEncoding logEncoding = TextEncoding::kShiftJis;
    std::int64_t replacedCharacters = 0;
    // The names of the host profiles the run used, in the order given.
    std::vector<std::string> hostProfiles{};
};

// Every file a run with these settings reads or writes: the log, the data
// file, the script and the files of its forwarding history (those not made
// yet too). Standard input and output are none.
std::vector<std::filesystem::path> FilesOfRun(const RunSettings& settings);

// Checks the files, measures the log and finds its encoding, loads the data
// file and opens the log; only then opens the script for appending (locked,
// created when it does not exist) and its history, and cuts off what a run
// that did not finish left in the script. Then forwards every message that
// goes to the destination, reading the log with the host profiles chosen,
// and records each one written in the history. At the end the script reaches
// the disk before the history commits it; a run that fails commits nothing,
// so the next run cuts the script back to where this one began. A dry run writes neither, and a
// script on standard output has no history. However it ends, the log and the
// script are closed before it returns or throws; after a failed write to the
// script the rest of its buffer is dropped. Throws RunError, also for a stop
// that the observer asked for.
RunResult Run(const RunSettings& settings, RunObserver& observer);

}  // namespace kuravel
