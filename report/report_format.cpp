/*
 * Builds the report's lines as strings. RowLine escapes each field before joining them with tabs,
 * so a raw tab is always a separator and the one LF ends the line.
 */
#include "report_format.h"

#include <cstdio>

namespace kuravel::report {

std::string EscapedField(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        // Where char is signed, a UTF-8 byte such as 0xE3 is negative and would pass for a control
        // byte below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    // Four characters, as in \x1B, and the NUL.
                    char escape[5];
                    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string HeaderLine() {
    std::string line;
    for (const std::string_view name : kColumnNames) {
        if (!line.empty())
            line += '\t';
        line += name;
    }
    return line + '\n';
}

std::string RowLine(const RowFields& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Tested by index, not by line.empty(): an empty first field still needs its tab.
        if (i > 0)
            line += '\t';
        line += EscapedField(fields[i]);
    }
    return line + '\n';
}

}  // namespace kuravel::report
