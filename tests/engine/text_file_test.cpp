#include "text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors.h"
#include "test_support.h"

namespace kuravel {
namespace {

using test::TempDir;

std::vector<std::string> readAll(const std::string& path, std::size_t capacity = 255) {
    TextReader reader;
    reader.open(path);
    std::vector<std::string> lines;
    std::string buf(capacity, '\0');
    while (!reader.eof())
        lines.emplace_back(buf.data(), reader.readLine(buf.data(), capacity));
    // A read at the end gives an empty line and no error.
    EXPECT_EQ(reader.readLine(buf.data(), capacity), 0u);
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitsAsTheProgramReadsText) {
    TempDir dir;
    const std::string path = dir.file("in.txt");
    test::writeFile(path, GetParam().bytes);
    EXPECT_EQ(readAll(path), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    TextReader, LineRules,
    ::testing::Values(LineCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
                      LineCase{"cr_only", "a\rb\r", {"a", "b"}},
                      LineCase{"no_final_line_end", "a\r\nb", {"a", "b"}},
                      LineCase{"lone_lf_is_a_byte", "a\nb\r\nc", {"a\nb", "c"}},
                      LineCase{"lf_before_cr", "a\n\r\nb", {"a\n", "b"}},
                      LineCase{"empty_lines", "\r\n\r\nx\r\n", {"", "", "x"}},
                      LineCase{"second_lf_is_next_line", "a\r\n\nb\r\n", {"a", "\nb"}},
                      LineCase{"ctrl_z_ends_text",
                               "a\r\nb\x1a"
                               "c\r\nd\r\n",
                               {"a", "b"}},
                      LineCase{"ctrl_z_at_line_start",
                               "a\r\n\x1a"
                               "b",
                               {"a"}},
                      LineCase{"empty_file", "", {}}, LineCase{"cr_then_end", "\r", {""}}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

TEST(TextReader, LongLineGivesItsFirstBytesAndSkipsTheRest) {
    TempDir dir;
    const std::string path = dir.file("long.txt");
    test::writeFile(path, std::string(300, 'x') + "\r\nnext\r\n");
    const auto lines = readAll(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], "next");
}

TEST(TextReader, LinesAndLineEndsAcrossBlockBoundaries) {
    // Lines of every length around the block size, with the CR LF pair
    // falling on both sides of a block end somewhere in the file.
    TempDir dir;
    const std::string path = dir.file("big.txt");
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; bytes.size() < (3u << 20); ++i) {
        std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        bytes += line + "\r\n";
        expected.push_back(line);
    }
    // A line much longer than a block, cut to its first bytes.
    bytes += std::string(5u << 20, 'L') + "\r\ntail";
    expected.push_back(std::string(255, 'L'));
    expected.push_back("tail");
    test::writeFile(path, bytes);
    EXPECT_EQ(readAll(path), expected);
}

TEST(TextReader, MissingFileNamesItAndTheReason) {
    TempDir dir;
    TextReader reader;
    try {
        reader.open(dir.file("missing.txt"));
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), dir.file("missing.txt"));
        EXPECT_FALSE(e.reason().empty());
    }
}

TEST(TextWriter, AppendCutsAtCtrlZInTheLast128Bytes) {
    struct Case {
        std::string before, after;
    };
    const std::string far(200, 'p');
    const std::vector<Case> cases = {
        {"old\r\n", "old\r\nnew\r\n"},
        {"old\r\n\x1a", "old\r\nnew\r\n"},
        {"old\x1a\x1a junk", "oldnew\r\n"},
        {"\x1a" + far, "\x1a" + far + "new\r\n"},  // the Ctrl-Z lies before the last 128 bytes
        {"", "new\r\n"},
    };
    TempDir dir;
    const std::string path = dir.file("pad.txt");
    for (const auto& c : cases) {
        test::writeFile(path, c.before);
        TextWriter writer;
        ASSERT_TRUE(writer.openAppend(path));
        writer.writeLine("new");
        writer.close();
        EXPECT_EQ(test::readFile(path), c.after);
    }
}

TEST(TextWriter, AppendToAMissingFileCreatesNothing) {
    TempDir dir;
    TextWriter writer;
    EXPECT_FALSE(writer.openAppend(dir.file("none.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.txt")));
}

TEST(TextWriter, WriteFailureIsDetected) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TextWriter writer;
    ASSERT_TRUE(writer.openAppend("/dev/full"));
    writer.writeLine("x");
    EXPECT_THROW(writer.close(), WriteError);
}

TEST(FileSize, CountsBytes) {
    TempDir dir;
    const std::string path = dir.file("sized.txt");
    test::writeFile(path, std::string(1234, 'z'));
    EXPECT_EQ(fileSize(path), 1234);
    EXPECT_THROW(fileSize(dir.file("missing")), IoError);
}

}  // namespace
}  // namespace kuravel
