#include "log/block_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_file.h"
#include "test_support.h"

namespace kuravel {
namespace {

using test::TempDir;

constexpr std::size_t kBlock = BlockSource::kBlockSize;

// What a block held, copied out before the next one may overwrite it.
struct Seen {
    std::string text;
    bool startsInLineEnd;
    std::size_t endMarkFrom;
    bool fileEnd;
    int error;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> readBlocks(platform::File& file, bool readAhead) {
    BlockSource source;
    source.start(file, readAhead);
    std::vector<Seen> seen;
    for (;;) {
        const Block& b = source.next();
        seen.push_back(
            {std::string(b.text, b.size), b.startsInLineEnd, b.endMarkFrom, b.fileEnd, b.error});
        if (b.last())
            return seen;
    }
}

std::string lines(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "line " + std::to_string(i) + (i % 3 == 0 ? "\r" : "\r\n");
    text.resize(bytes);
    return text;
}

struct FileCase {
    const char* name;
    std::string bytes;
    std::size_t blocksWithText;
    std::size_t lastEndMarkFrom;  // in the last block with text; npos: at its end
};

class BlockSourceFiles : public ::testing::TestWithParam<FileCase> {};

// Read ahead or on demand, the blocks are the same: the file's bytes in order.
TEST_P(BlockSourceFiles, GivesTheSameBlocksReadAheadOrNot) {
    const FileCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("in.txt");
    test::writeFile(path, c.bytes);

    std::vector<std::vector<Seen>> ways;
    for (bool readAhead : {false, true}) {
        platform::File file;
        ASSERT_EQ(file.open(path, platform::OpenMode::kRead), 0);
        ways.push_back(readBlocks(file, readAhead));
    }
    EXPECT_EQ(ways[0], ways[1]);

    const std::vector<Seen>& blocks = ways[1];
    std::string text;
    for (const Seen& b : blocks) {
        // A block starts in a line end where the one before ended on the CR
        // of a CR LF.
        EXPECT_EQ(b.startsInLineEnd,
                  !text.empty() && text.back() == '\r' && b.text.starts_with('\n'));
        text += b.text;
    }
    // Every byte comes, a Ctrl-Z too; where one may end the text is marked.
    EXPECT_EQ(text, c.bytes);
    EXPECT_TRUE(blocks.back().fileEnd);
    ASSERT_EQ(blocks.size(), c.blocksWithText + 1);
    for (std::size_t i = 0; i + 1 < c.blocksWithText; ++i)
        EXPECT_EQ(blocks[i].endMarkFrom, blocks[i].text.size()) << i;
    if (c.blocksWithText > 0) {
        const Seen& last = blocks[c.blocksWithText - 1];
        EXPECT_EQ(last.endMarkFrom,
                  c.lastEndMarkFrom == std::string::npos ? last.text.size() : c.lastEndMarkFrom);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BlockSourceFiles,
    ::testing::Values(
        FileCase{"empty", "", 0, std::string::npos},
        FileCase{"one_block", lines(kBlock), 1, std::string::npos},
        FileCase{"many_blocks", lines(9 * kBlock + 17), 10, std::string::npos},
        FileCase{"ctrl_z_in_the_seventh_block", lines(6 * kBlock + 5) + "\x1a" + lines(4 * kBlock),
                 11, std::string::npos},
        FileCase{"end_mark_behind_the_text", lines(2 * kBlock + 6) + "x\r\n\x1a\r\n\x1a", 3, 9},
        // Each reading thread fills every other block: the slots are taken
        // again and again, and the short last block and the end mark fall
        // to one thread or the other.
        FileCase{"forty_blocks", lines(39 * kBlock + 1), 40, std::string::npos},
        FileCase{"end_mark_in_an_odd_block", lines(3 * kBlock + 6) + "x\r\n\x1a\r\n\x1a", 4,
                 9}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

// Stopping before the end, while the threads wait for a free slot or are
// still reading, ends them. The file position stands behind the blocks
// taken, so a new start goes on with the next one.
TEST(BlockSource, StopsBeforeTheEnd) {
    TempDir dir;
    const std::string path = dir.file("in.txt");
    const std::string bytes = lines(40 * kBlock);
    test::writeFile(path, bytes);
    for (std::size_t taken : {0u, 1u, 3u, 20u}) {
        platform::File file;
        ASSERT_EQ(file.open(path, platform::OpenMode::kRead), 0);
        BlockSource source;
        source.start(file, true);
        for (std::size_t i = 0; i < taken; ++i) {
            const Block& b = source.next();
            EXPECT_EQ(std::string(b.text, b.size), bytes.substr(i * kBlock, kBlock));
        }
        source.stop();
        const auto at = static_cast<std::size_t>(file.position());
        EXPECT_EQ(at, taken * kBlock) << taken;

        source.start(file, true);
        const Block& b = source.next();
        EXPECT_EQ(std::string(b.text, b.size), bytes.substr(at, kBlock)) << taken;
        source.stop();
    }
}

// A failed read is the last block, with its errno.
TEST(BlockSource, ReportsAFailedRead) {
    for (bool readAhead : {false, true}) {
        platform::File file;
        ASSERT_EQ(file.open("/proc/self/mem", platform::OpenMode::kRead), 0);
        const std::vector<Seen> blocks = readBlocks(file, readAhead);
        file.close();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_NE(blocks[0].error, 0);
        EXPECT_TRUE(blocks[0].text.empty());
    }
}

}  // namespace
}  // namespace kuravel
