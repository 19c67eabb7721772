#pragma once

#include <string>
#include <string_view>

// The help guide (HTML) as plain text for a text box: headings and
// paragraphs on lines of their own with a blank line between them, list
// items marked, tags left out and the usual character references read.
namespace kuravel::win32ui {

struct HelpText {
    std::string title;  // of the page's <title>
    std::string body;   // lines ended by CR LF
};

HelpText PlainHelpText(std::string_view html);

}  // namespace kuravel::win32ui
