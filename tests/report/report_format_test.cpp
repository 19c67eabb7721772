/*
 * Checks the tab-separated report text: the header row, the row built from a message outcome, and
 * the escaping of field texts. An outcome passes through FieldsOf and then RowLine, so the tests
 * can look at one field or at the finished line.
 */
#include "report_format.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "message_report.h"

namespace kuravel::report {
namespace {

TEST(ReportFormat, HeaderNamesTheColumns) {
    EXPECT_EQ(HeaderLine(), "line\tkind\tboard\tnumber\tsender\tdate\tsubject\tfate\tto\n");
}

TEST(ReportFormat, RowIsOneLineOfNineFieldsWhateverTheTexts) {
    // The subject and `to` carry bytes that would break a row; a tab must come out as backslash
    // and t.
    const RowFields fields = {"12",       "board",         "5",         "1234",       "USER0001",
                              "96/05/12", "a\tb\nc\\d\re", "forwarded", "x\x01y\x7fz"};
    const std::string line = RowLine(fields);
    EXPECT_EQ(line,
              "12\tboard\t5\t1234\tUSER0001\t96/05/12\ta\\tb\\nc\\\\d\\re\tforwarded\t"
              "x\\x01y\\x7Fz\n");
    // Eight tabs separate nine fields.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8);
}

// A message left out for a faulty directive line names that line in `to`.
TEST(ReportFormat, RowOfAMessageWithABadOriginLineNamesTheLine) {
    MessageOutcome outcome;
    outcome.line = 40;
    outcome.board = 5;
    outcome.number = 2;
    outcome.sender = "USER0002";
    outcome.fate = Fate::kBadOriginLine;
    outcome.to = "47";
    // Date and subject were not set, so three tabs stand together.
    EXPECT_EQ(RowLine(FieldsOf(outcome)), "40\tboard\t5\t2\tUSER0002\t\t\tbad-origin-line\t47\n");
    outcome.fate = Fate::kLogEndsInBody;
    outcome.to = "";
    EXPECT_EQ(FieldsOf(outcome)[7], "log-ends-in-body");
}

TEST(ReportFormat, KeepsUtf8AsItIs) {
    EXPECT_EQ(EscapedField("オフ会のお知らせ"), "オフ会のお知らせ");
    EXPECT_EQ(EscapedField(""), "");
}

}  // namespace
}  // namespace kuravel::report
