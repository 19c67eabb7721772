// A run over a log larger than 2 GiB that forwards more than 32767 messages:
// sizes, counts and the gauge must not wrap around in 32 or 16 bits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "forwarding_fixture.h"
#include "run.h"

namespace kuravel {
namespace {

constexpr int kMessages = 40000;
constexpr std::size_t kBlockSize = 56 << 10;
constexpr std::int64_t kLogSize = std::int64_t{kMessages} * kBlockSize;  // 2.1 GiB
static_assert(kLogSize > (std::int64_t{1} << 31));

// Every block's message has a subject of its own, of one length: "Notes "
// and the block's number in five places.
constexpr std::string_view kSubjectStart = "Notes ";
std::string SubjectNumber(int block) {
    std::string digits = std::to_string(block);
    return std::string(5 - digits.size(), '0') + digits;
}

// Puts the block's number into a text that holds the first block's subject.
void Number(std::string& text, int block) {
    const std::size_t at = text.find(std::string(kSubjectStart) + SubjectNumber(0));
    text.replace(at + kSubjectStart.size(), 5, SubjectNumber(block));
}

// One message that is forwarded (of block 0), then host output that is
// passed over, in lines like a capture's; kBlockSize bytes in all.
std::string Block() {
    std::string block = test::crlfText(test::joined(
        {test::boardMessage("0012", "USER0001", "5", std::string(kSubjectStart) + SubjectNumber(0),
                            {"Body line"}),
         {"MAIN (A,C,E,F,H,J) :"}}));
    // Long lines, so that the line ends, which the gauge does not count, keep
    // it above 99 at the last line.
    const std::string output = std::string(250, 'x') + "\r\n";
    while (block.size() + output.size() + 2 <= kBlockSize)
        block += output;
    block += std::string(kBlockSize - block.size() - 2, 'z') + "\r\n";
    return block;
}

// The log of `blocks` blocks, numbered from 0, written in large pieces.
void WriteLog(const std::string& path, int blocks) {
    const std::string block = Block();
    std::string piece;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int done = 0; done < blocks; ++done) {
        std::string numbered = block;
        Number(numbered, done);
        piece += numbered;
        if (piece.size() >= 128 * block.size() || done + 1 == blocks) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            piece.clear();
        }
    }
    ASSERT_TRUE(out.flush()) << "could not write " << path;
}

class LargeLog : public ::testing::Test {
  protected:
    LargeLog() {
        test::writeFile(dataFile, test::crlfText({"kanto tokyo", "kanto tokyo", "shutoken", "NETA",
                                                  "NETB", "NONE", "-", "5 12", "99"}));
    }

    // A run of the log into a script that did not exist.
    std::string RunInto(const std::string& script) {
        const RunSettings settings{log, dataFile, script, ScriptFormat::kWterm};
        result = kuravel::Run(settings, host);
        return test::readFile(script);
    }

    test::TempDir dir;
    test::RecordingHost host;
    RunResult result;
    const std::string dataFile = dir.file("NETB.KVD");
    const std::string log = dir.file("NETA.LOG");
};

TEST_F(LargeLog, CountsEveryMessageAndTheGaugeClimbsToTheEnd) {
    const auto room = std::filesystem::space(dir.path()).available;
    if (room < static_cast<std::uintmax_t>(kLogSize) + (1u << 30))
        GTEST_SKIP() << "needs " << (kLogSize >> 20) << " MiB and 1 GiB to spare in " << dir.path()
                     << ", which has " << (room >> 20) << " MiB free";

    // The entry of one block.
    ASSERT_NO_FATAL_FAILURE(WriteLog(log, 1));
    const std::string entry = RunInto(dir.file("one.PAD"));
    ASSERT_FALSE(entry.empty());

    ASSERT_NO_FATAL_FAILURE(WriteLog(log, kMessages));
    host = {};
    const std::uintmax_t logSize = std::filesystem::file_size(log);
    const std::string script = RunInto(dir.file("all.PAD"));
    std::filesystem::remove(log);  // 2 GiB less for the rest of the suite to wait on

    EXPECT_EQ(logSize, static_cast<std::uintmax_t>(kLogSize));
    EXPECT_EQ(result.forwarded, kMessages);
    std::vector<int> everyPercent(100);
    std::iota(everyPercent.begin(), everyPercent.end(), 1);
    EXPECT_EQ(host.percentages, everyPercent);
    ASSERT_EQ(script.size(), entry.size() * kMessages);
    std::string numbered = entry;
    for (std::size_t at = 0; at < script.size(); at += entry.size()) {
        Number(numbered, static_cast<int>(at / entry.size()));
        if (script.compare(at, entry.size(), numbered) != 0) {
            ADD_FAILURE() << "entry " << at / entry.size() + 1 << " differs";
            break;
        }
        numbered = entry;
    }
}

}  // namespace
}  // namespace kuravel
