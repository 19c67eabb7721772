/*
 * Checks how an HTML help page becomes a title and a plain text body with CRLF line ends.
 */
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "help_text.h"

namespace kuravel::win32ui {
namespace {

TEST(PlainHelpText, BlocksBecomeLinesAndTagsGo) {
    // A line break inside a paragraph shrinks to one blank, and nested items are indented by two.
    // Decimal 12354 and hex 3042 are the same character, and an unknown entity stays as written.
    const HelpText help = PlainHelpText(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n<title>T &amp; U</title>\n"
        "</head><body>\n<h1>Head</h1>\n<p>One <b>bold</b>\n  word.</p>\n"
        "<ul>\n<li>first</li>\n<li>second\n<ol><li>one</li><li>two</li></ol></li>\n</ul>\n"
        "<p>a&lt;b&gt;c &#12354;&#x3042; &unknown; end</p>\n</body></html>\n");
    EXPECT_EQ(help.title, "T & U");
    EXPECT_EQ(
        help.body,
        "Head\r\n\r\nOne bold word.\r\n\r\n・first\r\n・second\r\n  1. one\r\n  2. two\r\n\r\n"
        "a<b>c \xe3\x81\x82\xe3\x81\x82 &unknown; end\r\n");
}

TEST(PlainHelpText, AnUnclosedTagEndsTheText) {
    // The unfinished tag is dropped together with the blank before it.
    EXPECT_EQ(PlainHelpText("<p>kept</p><p>also kept <b").body, "kept\r\n\r\nalso kept\r\n");
}

}  // namespace
}  // namespace kuravel::win32ui
