#include "rules/data_file_text.h"

#include "log/block_source.h"

namespace kuravel {

namespace {

// Every LF that has no CR before it gets one.
std::string withCrBeforeEachLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char before = '\0';
    for (char c : text) {
        if (c == '\n' && before != '\r')
            out += '\r';
        out += c;
        before = c;
    }
    return out;
}

}  // namespace

DataFileText NormalizeDataFileText(std::string_view fileBytes, Utf8ToShiftJis* converter) {
    std::string_view text = fileBytes.substr(0, fileBytes.find(kCtrlZ));
    EncodingEvidence evidence;
    evidence.add(text);
    evidence.end();

    DataFileText result;
    std::string converted;
    if (converter != nullptr && DataFileEncodingOf(evidence) == TextEncoding::kUtf8) {
        result.encoding = TextEncoding::kUtf8;
        if (text.starts_with(kUtf8ByteOrderMark))
            text.remove_prefix(kUtf8ByteOrderMark.size());
        // Line ends are ASCII and come out as they went in.
        result.replaced = converter->append(text, converted);
        text = converted;
    }
    result.bytes = withCrBeforeEachLf(text);
    return result;
}

}  // namespace kuravel
