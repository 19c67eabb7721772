#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "log_encoding.h"
#include "text_converter.h"

namespace kuravel {

// A forwarding data file's text as its parser reads it, whatever editor
// wrote it: Shift-JIS, and every line ending at a CR.
struct DataFileText {
    std::string bytes;
    TextEncoding encoding = TextEncoding::kShiftJis;  // what the file was in
    std::size_t replaced = 0;                         // characters of a UTF-8 file that became 〓
};

// The text of a data file's bytes. The text ends at a Ctrl-Z. A UTF-8 file
// (DataFileEncodingOf) loses its byte-order mark and is converted by
// converter; without one it is taken as it is. A lone LF ends a line as a CR
// LF does. A Shift-JIS file with CR line ends comes out as it went in, up to
// its Ctrl-Z.
DataFileText NormalizeDataFileText(std::string_view fileBytes, Utf8ToShiftJis* converter);

}  // namespace kuravel
