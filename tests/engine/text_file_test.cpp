#include "script/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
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
                      // A Ctrl-Z ends the text only where nothing but line
                      // ends and Ctrl-Z bytes follow it; elsewhere it is a
                      // byte of its line.
                      LineCase{"ctrl_z_inside_a_line",
                               "a\r\nb\x1a"
                               "c\r\nd\r\n",
                               {"a",
                                "b\x1a"
                                "c",
                                "d"}},
                      LineCase{"ctrl_z_at_line_start",
                               "a\r\n\x1a"
                               "b",
                               {"a",
                                "\x1a"
                                "b"}},
                      LineCase{"ctrl_z_ends_text", "a\r\nb\x1a", {"a", "b"}},
                      LineCase{"end_mark_and_line_ends", "a\r\n\x1a\r\n\x1a\x1a\n", {"a"}},
                      LineCase{"line_ends_between_two_marks", "a\x1a\r\n\x1a", {"a"}},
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

// A pipe gives a text in the pieces its writer wrote: here a CR LF split
// between two reads, the LF a read of its own.
TEST(TextReader, LineEndSplitBetweenTwoReadsOfAPipe) {
    TempDir dir;
    const std::string path = dir.file("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    std::thread writer([&] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        for (std::string_view piece : {"a\r", "\n", "b\r", "\nc\r\n"}) {
            if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size()))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(fd);
    });
    const auto lines = readAll(path);
    writer.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

// ------------------------------------------------ the fast paths of the reader

// The lines of a text by the line rules, written out plainly.
std::vector<std::string> referenceLines(std::string_view bytes) {
    // The end mark: the first Ctrl-Z behind which stand only line ends and
    // Ctrl-Z bytes.
    const std::size_t tail = bytes.find_last_not_of("\r\n\x1a");
    bytes = bytes.substr(0, bytes.find('\x1a', tail == std::string_view::npos ? 0 : tail + 1));
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t cr = bytes.find('\r');
        lines.emplace_back(bytes.substr(0, std::min<std::size_t>(cr, 255)));
        if (cr == std::string_view::npos)
            break;
        bytes.remove_prefix(cr + 1);
        if (!bytes.empty() && bytes[0] == '\n')
            bytes.remove_prefix(1);
    }
    return lines;
}

// Lines of varied lengths, each ended by CR LF, filling exactly `size` bytes.
std::string filler(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        std::size_t length = 10 + i % 37;
        if (size - bytes.size() < length + 2 + 2 + 10)
            length = size - bytes.size() - 2;  // the last line takes the rest
        bytes += std::string(length, static_cast<char>('a' + i % 26)) + "\r\n";
    }
    return bytes;
}

struct BoundaryCase {
    const char* name;
    std::string bytes;
    friend void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }
};

constexpr std::size_t kBlock = TextReader::kBlockSize;
// A block of other lines behind the case: reading it overwrites whatever a
// view into the block before still points to.
const std::string kNextBlock = filler(kBlock);

const BoundaryCase kBoundaryCases[] = {
    {"crlf_is_the_block_end", filler(kBlock - 4) + "ab\r\nnext\r\nlast\r\n" + kNextBlock},
    {"lf_begins_the_next_block", filler(kBlock - 3) + "ab\r\nnext\r\nlast\r\n" + kNextBlock},
    {"cr_ends_the_block_text_follows", filler(kBlock - 3) + "ab\rnext\rlast\r" + kNextBlock},
    {"cr_ends_the_block_empty_line_follows", filler(kBlock - 3) + "ab\r\rnext\r\n" + kNextBlock},
    {"line_across_the_block_end",
     filler(kBlock - 10) + "0123456789abcdef\r\nnext\r\n" + kNextBlock},
    {"long_line_across_the_block_end",
     filler(kBlock - 100) + std::string(300, 'L') + "\r\nafter\r\n"},
    {"long_line_ends_in_the_next_block_with_cr",
     filler(kBlock - 300) + std::string(299, 'L') + "\r\n" + std::string(400, 'M') + "\rz\r\n"},
    {"ctrl_z_begins_the_next_block", filler(kBlock) + "\x1a" + "hidden\r\n"},
    {"ctrl_z_before_the_block_end", filler(kBlock - 5) + "ab\x1a" + "hidden\r\n"},
    {"ctrl_z_right_after_a_line_end", filler(kBlock - 200) + "ab\r\n\x1a" + filler(1000)},
    // An end mark, or line ends and Ctrl-Z bytes that turn out to be text,
    // across block ends.
    {"end_mark_at_the_block_end", filler(kBlock - 3) + "a\r\n\x1a\r\n" + std::string(kBlock, '\n')},
    {"ctrl_z_and_line_ends_over_a_block_then_text",
     filler(kBlock - 3) + "a\r\n\x1a" + std::string(kBlock + 7, '\r') + "\x1a" + "text\r\n"},
    {"ctrl_z_at_the_block_end_then_text", filler(kBlock - 1) + "\x1a" + "text\r\nmore\r\n"},
    {"lf_only_text_across_the_block_end",
     filler(kBlock - 50) +
         "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt\nu\nv\n\r\n"},
    {"last_line_without_line_end_at_the_block_end", filler(kBlock - 2) + "ab"},
    {"text_of_exactly_one_block", filler(kBlock)},
    {"empty_lines_in_front_of_lines_that_stop_a_pass",
     filler(1000) + "\r\n\r\nab\r\nx\r\n\r\nL\r\n" + filler(1000)},
    {"lines_of_every_length",
     [] {
         std::string bytes;
         for (std::size_t i = 0; bytes.size() < 3 * kBlock; ++i)
             bytes += std::string(i % 300, static_cast<char>('a' + i % 26)) + "\r\n";
         return bytes;
     }()},
};

class ReadingWays : public ::testing::TestWithParam<BoundaryCase> {
  protected:
    void SetUp() override {
        test::writeFile(path, GetParam().bytes);
        reader.open(path);
    }
    TempDir dir;
    std::string path = dir.file("in.txt");
    TextReader reader;
};

TEST_P(ReadingWays, ReadLineGivesTheLinesOfTheRules) {
    std::vector<std::string> lines;
    char buf[255];
    while (!reader.eof())
        lines.emplace_back(buf, reader.readLine(buf, sizeof buf));
    EXPECT_EQ(lines, referenceLines(GetParam().bytes));
}

TEST_P(ReadingWays, ViewsGiveTheSameLinesAndOutliveTheEndTest) {
    std::vector<std::string> lines;
    for (bool end = reader.eof(); !end;) {
        const std::string_view line = reader.readLineView();
        end = reader.eof();  // may read the next block; the view must stay intact
        lines.emplace_back(line);
    }
    EXPECT_EQ(lines, referenceLines(GetParam().bytes));
    EXPECT_TRUE(reader.readLineView().empty());
}

TEST_P(ReadingWays, PassingOverLinesCountsWhatReadingThemWouldGive) {
    // Lines that begin with a marked byte are read as views, and so is the
    // line behind each pass; the others are passed over, under budgets from
    // one byte to no limit. Together they are the lines of the text, and
    // each pass gives the number and the bytes of the lines it passed.
    // 'L' is marked from the sixth pass on, as a host profile's first bytes
    // are once the profile is chosen.
    FirstByteSet marks{};
    marks['a'] = marks['\n'] = true;
    reader.open(path, marks);
    const std::vector<std::string> reference = referenceLines(GetParam().bytes);
    const std::size_t budgets[] = {SIZE_MAX, 1, 40, 1000};
    std::size_t next = 0;  // the reference line the reader stands on
    std::size_t passedLines = 0;
    for (std::size_t round = 0; !reader.eof(); ++round) {
        if (round == 5) {
            FirstByteSet more{};
            more['L'] = true;
            reader.addMarks(more);
            marks['L'] = true;
        }
        const std::size_t budget = budgets[round % std::size(budgets)];
        const TextReader::Passed passed = reader.passUnmarkedLines(budget);
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < passed.lines; ++i, ++next) {
            ASSERT_LT(next, reference.size());
            const std::string& line = reference[next];
            EXPECT_FALSE(!line.empty() && marks[static_cast<unsigned char>(line[0])])
                << "line " << next << " passed over: " << line;
            bytes += line.size();
        }
        EXPECT_EQ(passed.bytes, bytes) << "round " << round;
        if (passed.lines > 0) {
            EXPECT_LT(passed.bytes, budget);
            // A line passed over always has a byte behind it.
            ASSERT_FALSE(reader.eof());
        }
        passedLines += passed.lines;
        ASSERT_LT(next, reference.size());
        EXPECT_EQ(reader.readLineView().view(), reference[next]) << "line " << next;
        ++next;
    }
    EXPECT_EQ(next, reference.size());
    EXPECT_GT(passedLines, 0u);
}

TEST_P(ReadingWays, PassingPlainLinesGivesTheirTextAsItStands) {
    // The lines that begin with 'a' or 'L' are not plain. Each pass gives
    // the text of the lines it passed, each ended by CR LF, the last one not
    // empty, and the line behind them is read as a view; then the lines up to
    // the next one that begins with 'a' or 'L' are passed over.
    FirstByteSet marks{};
    marks['a'] = marks['L'] = true;
    reader.open(path, marks);
    const auto plain = [](PaddedLine line) {
        return line.empty() || (line[0] != 'a' && line[0] != 'L');
    };
    const std::vector<std::string> reference = referenceLines(GetParam().bytes);
    const std::size_t budgets[] = {SIZE_MAX, 1, 40, 1000};
    std::size_t next = 0;
    std::size_t passedLines = 0;
    for (std::size_t round = 0; !reader.eof(); ++round) {
        const std::size_t budget = budgets[round % std::size(budgets)];
        const TextReader::PassedText passed = reader.passPlainLines(budget, plain);
        std::string text;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < passed.passed.lines; ++i, ++next) {
            ASSERT_LT(next, reference.size());
            EXPECT_TRUE(plain(PaddedLine::inBuffer(LineBuf(reference[next])))) << "line " << next;
            text += reference[next] + "\r\n";
            bytes += reference[next].size();
        }
        EXPECT_EQ(passed.text, text) << "round " << round;
        EXPECT_EQ(passed.passed.bytes, bytes);
        if (passed.passed.lines > 0) {
            EXPECT_LT(passed.passed.bytes, budget);
            EXPECT_NE(reference[next - 1], "") << "the text ends with an empty line";
            ASSERT_FALSE(reader.eof());
        }
        passedLines += passed.passed.lines;
        ASSERT_LT(next, reference.size());
        EXPECT_EQ(reader.readLineView().view(), reference[next]) << "line " << next;
        ++next;
        // A pass over unmarked lines behind them counts from where they ended.
        const TextReader::Passed unmarked = reader.passUnmarkedLines(budget);
        bytes = 0;
        for (std::size_t i = 0; i < unmarked.lines; ++i, ++next) {
            ASSERT_LT(next, reference.size());
            EXPECT_TRUE(plain(PaddedLine::inBuffer(LineBuf(reference[next])))) << "line " << next;
            bytes += reference[next].size();
        }
        EXPECT_EQ(unmarked.bytes, bytes) << "round " << round;
    }
    EXPECT_EQ(next, reference.size());
    EXPECT_GT(passedLines, 0u);
}

INSTANTIATE_TEST_SUITE_P(TextReader, ReadingWays, ::testing::ValuesIn(kBoundaryCases),
                         [](const ::testing::TestParamInfo<BoundaryCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(TextReader, MissingFileNamesItAndTheReason) {
    TempDir dir;
    TextReader reader;
    try {
        reader.open(dir.file("missing.txt"));
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kInputOutput);
        EXPECT_EQ(e.file(), dir.file("missing.txt"));
        EXPECT_EQ(e.systemError(), ENOENT);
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
    EXPECT_THROW(writer.close(), RunError);
}

// Full buffers are written by the background writer while the next one
// fills: the file gets every line, in order.
TEST(TextWriter, LinesOfManyBuffersArriveInOrder) {
    TempDir dir;
    const std::string path = dir.file("many.txt");
    TextWriter writer;
    writer.create(path);
    std::string expected;
    for (int i = 0; expected.size() < 3 * TextWriter::kBufferSize + 1000; ++i) {
        const std::string line = "line " + std::to_string(i) + std::string(i % 200, '.');
        writer.writeLine(line);
        expected += line + "\r\n";
    }
    writer.close();
    EXPECT_EQ(test::readFile(path), expected);
}

// A failed write shows once the buffer after it is full, at the latest.
TEST(TextWriter, WriteFailureShowsAtTheNextFullBuffer) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TextWriter writer;
    ASSERT_TRUE(writer.openAppend("/dev/full"));
    const std::string line(200, 'x');
    EXPECT_THROW(for (std::size_t bytes = 0; bytes < 2 * TextWriter::kBufferSize + 1000;
                      bytes += line.size() + 2) writer.writeLine(line),
                 RunError);
    EXPECT_THROW(writer.close(), RunError);
    EXPECT_FALSE(writer.isOpen());
}

TEST(FileSize, CountsBytes) {
    TempDir dir;
    const std::string path = dir.file("sized.txt");
    test::writeFile(path, std::string(1234, 'z'));
    EXPECT_EQ(fileSize(path), 1234);
    EXPECT_THROW(fileSize(dir.file("missing")), RunError);
}

}  // namespace
}  // namespace kuravel

namespace kuravel {
namespace {

// Each line read tells where it starts in the file, whether the reader
// starts at the file's start or at a line start further on, reads ahead or
// not, and where a line or its CR LF crosses a block's end, a line is too
// long for a line buffer, or bytes held back as a possible end mark turn
// out to be text.
TEST(TextReaderOffsets, EachLineTellsWhereItStarts) {
    TempDir dir;
    const std::string path = dir.file("in.txt");
    std::string bytes;
    std::vector<std::int64_t> starts;
    const auto line = [&](const std::string& text, const char* end) {
        starts.push_back(static_cast<std::int64_t>(bytes.size()));
        bytes += text + end;
    };
    for (int i = 0; bytes.size() < 3 * TextReader::kBlockSize; ++i) {
        line("line " + std::to_string(i), i % 5 == 0 ? "\r" : "\r\n");
        if (i % 997 == 0)
            line(std::string(600, 'x'), "\r\n");  // longer than a line buffer
        if (i % 1499 == 0)
            line("\x1a", "\r\n");  // held back, then text
    }
    line("last", "\r\n");
    test::writeFile(path, bytes);
    for (const bool readAhead : {false, true}) {
        for (const std::size_t first : {std::size_t{0}, starts.size() / 3}) {
            SCOPED_TRACE(std::string(readAhead ? "read ahead" : "read as asked") + ", from line " +
                         std::to_string(first));
            TextReader reader;
            reader.open(path, {}, TextReader::Start{starts[first], readAhead});
            for (std::size_t i = first; i < starts.size(); ++i) {
                ASSERT_FALSE(reader.eof());
                reader.readLineView();
                ASSERT_EQ(reader.lineOffset(), starts[i]) << "line " << i;
            }
        }
    }
}

}  // namespace
}  // namespace kuravel
