#include "script/script_entries.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kuravel {

namespace {

// How an entry of one format begins and ends, as ScriptLanguage writes it
// (script_writer.cpp).
struct EntryLayout {
    // The number of opening lines of an entry whose first line this is; 0
    // when the line opens no entry.
    std::size_t (*openingLines)(std::string_view first);
    // The subject, from the opening lines.
    std::string_view (*subject)(const std::vector<std::string>& opening);
    // The closing lines; the second is empty where there is one.
    std::string_view closing[2];
};

bool startsWith(std::string_view line, std::string_view start) {
    return line.substr(0, start.size()) == start;
}

// "EW<board>;<subject>;Y" or "EM<recipient>;0;<subject>;Y": a WTERM subject
// holds no ";" (the guard makes it "；"), a board or recipient none either.
std::string_view WtermSubject(const std::vector<std::string>& opening) {
    const std::string_view line = opening[0];
    std::size_t from = line.find(';');
    if (startsWith(line, "EM"))
        from = line.find(';', from + 1);
    if (from == std::string_view::npos || line.size() < from + 3)
        return {};
    return line.substr(from + 1, line.size() - from - 3);
}

const EntryLayout& LayoutOf(ScriptFormat format) {
    static const EntryLayout wterm{
        [](std::string_view first) -> std::size_t {
            return (startsWith(first, "EW") || startsWith(first, "EM")) && first.ends_with(";Y")
                       ? 1
                       : 0;
        },
        WtermSubject,
        {"//", "S"}};
    // The board, or "<recipient>;0;", and the subject's own line.
    static const EntryLayout xterm{
        [](std::string_view first) -> std::size_t {
            const bool board =
                !first.empty() && first.find_first_not_of("-0123456789") == std::string_view::npos;
            return board || (first.size() > 3 && first.ends_with(";0;")) ? 2 : 0;
        },
        [](const std::vector<std::string>& opening) -> std::string_view { return opening[1]; },
        {"//", ""}};
    static const EntryLayout ktap{
        [](std::string_view first) -> std::size_t {
            return first == "*MAIL" ? 3 : first == "*WRITE" ? 4 : 0;
        },
        [](const std::vector<std::string>& opening) -> std::string_view {
            return std::string_view(opening[2]).substr(std::min<std::size_t>(8, opening[2].size()));
        },
        {".", ""}};
    static const EntryLayout ktxktbbs{
        [](std::string_view first) -> std::size_t {
            return first == "EW:" || first == "EM:" ? 3 : 0;
        },
        [](const std::vector<std::string>& opening) -> std::string_view { return opening[2]; },
        {"//", "@"}};
    // By the formats' codes (ScriptFormat).
    static const EntryLayout* const layouts[] = {&wterm, &xterm, &ktap, &ktxktbbs};
    return *layouts[static_cast<std::size_t>(format)];
}

// The script's lines, each without its CR LF, and the byte behind each.
class ScriptLines {
  public:
    explicit ScriptLines(const TextWriter& script) : script_(script), size_(script.size()) {}

    // The next line, or false at the end. A last line without its line end
    // is a line too.
    bool next(std::string& line) {
        for (;;) {
            const std::size_t end = buffer_.find("\r\n", pos_);
            if (end != std::string::npos) {
                line.assign(buffer_, pos_, end - pos_);
                lineEnd_ += static_cast<std::int64_t>(end + 2 - pos_);
                pos_ = end + 2;
                return true;
            }
            if (read_ >= size_) {
                if (pos_ >= buffer_.size())
                    return false;
                line.assign(buffer_, pos_);
                lineEnd_ += static_cast<std::int64_t>(buffer_.size() - pos_);
                pos_ = buffer_.size();
                return true;
            }
            buffer_.erase(0, pos_);
            pos_ = 0;
            const auto chunk =
                static_cast<std::size_t>(std::min<std::int64_t>(kChunk, size_ - read_));
            const std::size_t kept = buffer_.size();
            buffer_.resize(kept + chunk);
            script_.readAt(buffer_.data() + kept, chunk, read_);
            read_ += static_cast<std::int64_t>(chunk);
        }
    }

    std::int64_t lineEnd() const { return lineEnd_; }  // behind the line next() gave

  private:
    static constexpr std::int64_t kChunk = 1 << 20;
    const TextWriter& script_;
    const std::int64_t size_;
    std::int64_t read_ = 0;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::int64_t lineEnd_ = 0;
};

}  // namespace

ScriptEntries ReadScriptEntries(const TextWriter& script, ScriptFormat format,
                                const std::function<void(const ScriptEntry&)>& onEntry) {
    const EntryLayout& layout = LayoutOf(format);
    enum class Part { kBetween, kOpening, kHead, kBody, kClosing };
    Part part = Part::kBetween;
    ScriptEntries entries;
    ScriptLines lines(script);
    std::string line;
    std::vector<std::string> opening;
    std::size_t openingLines = 0;
    std::string lastHeadLine;
    bool headHasLine = false;
    const auto entryEnds = [&] {
        onEntry({lastHeadLine, layout.subject(opening), lines.lineEnd()});
        ++entries.count;
        entries.end = lines.lineEnd();
        part = Part::kBetween;
    };
    while (lines.next(line)) {
        switch (part) {
            case Part::kBetween:
                openingLines = layout.openingLines(line);
                if (openingLines == 0)
                    break;
                opening.assign(1, line);
                headHasLine = false;
                part = openingLines > 1 ? Part::kOpening : Part::kHead;
                break;
            case Part::kOpening:
                opening.push_back(line);
                if (opening.size() == openingLines)
                    part = Part::kHead;
                break;
            case Part::kHead:
                // Directive lines, then the origin line, then an empty line.
                if (!line.empty()) {
                    lastHeadLine = line;
                    headHasLine = true;
                } else {
                    part = headHasLine ? Part::kBody : Part::kBetween;
                }
                break;
            case Part::kBody:
                // A body line that reads as a closing line has a blank in front.
                if (line == layout.closing[0]) {
                    if (layout.closing[1].empty())
                        entryEnds();
                    else
                        part = Part::kClosing;
                }
                break;
            case Part::kClosing:
                if (line == layout.closing[1])
                    entryEnds();
                else if (line != layout.closing[0])
                    part = Part::kBody;
                break;
        }
    }
    entries.cutEntryAtEnd = part != Part::kBetween;
    return entries;
}

}  // namespace kuravel
