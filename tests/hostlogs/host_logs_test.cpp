/*
 * Checks the comparison of upload scripts with host logs, then uses it to judge whole runs. The
 * first test feeds a script built by hand to ScriptBodies and CompareBodies, so that their counts
 * can be relied on afterwards. The parameterized test generates a log per case and seed, writes it
 * with its data file into the fixture's folder, calls Run with both shipped profiles and compares
 * the script that comes out. It expects the messages read to arrive unchanged, nothing else to be
 * forwarded, and the profiles used to fit the log's build.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host_log.h"
#include "host_profile_file.h"
#include "run.h"

namespace kuravel::hostlog {
namespace {

// Resizing to 8 pads a shorter sender with blanks but would cut a longer one, so a sender may have
// at most 8 characters. "USER0001" fits exactly.
std::string origin(std::string_view sender, std::string_view date) {
    std::string s(sender);
    s.resize(8, ' ');
    return "%%%%% NETA    " + s + " > NETB     [02 1234 " + std::string(date) + "]";
}

// The comparison that the measurements and the goal test rest on: bodies
// are read back from the script entry by entry and matched by origin line.
TEST(BodyComparison, FindsEachEntryByItsOriginLine) {
    HostLog log;
    // In the script below the first message comes back as written, the second with two lines too
    // many, the third with extra empty lines around it, and the fourth not at all.
    log.read = {
        {"USER0001 96/01/02 10:00:00", {"Hello", "", "Bye"}},
        {"USER0002 96/01/02 10:00:05", {"Only line"}},
        {"USER0003 96/01/02 10:00:09", {"//x"}},
        {"USER0004 96/01/02 10:00:11", {"never forwarded"}},
    };
    const std::string script = "EW12;a;Y\r\n" + origin("USER0001", "96/01/02 10:00:00") +
                               "\r\n\r\nHello\r\n\r\nBye\r\n//\r\nS\r\n"
                               "EMGATE01;0;b;Y\r\n%%%%% MAIL TO NETB USER0500\r\n" +
                               origin("USER0002", "96/01/02 10:00:05") +
                               "\r\n\r\nOnly line\r\n //\r\n[RET]:read  0:end >\r\n//\r\nS\r\n"
                               "EW12;c;Y\r\n" +
                               origin("USER0003", "96/01/02 10:00:09") +
                               "\r\n\r\n\r\n//x\r\n\r\n//\r\nS\r\n"
                               "EW12;d;Y\r\n" +
                               origin("USER0009", "96/01/02 10:00:20") +
                               "\r\n\r\nnot read\r\n//\r\nS\r\n";

    const auto bodies = ScriptBodies(script);
    // The entries are those of USER0001, USER0002, USER0003 and USER0009. The MAIL TO line ahead
    // of the second origin line starts no entry of its own.
    ASSERT_EQ(bodies.size(), 4u);
    // The guarded " //" loses its blank and stays in the body, while the bare "//" followed by "S"
    // ends it.
    EXPECT_EQ(bodies.at("USER0002 96/01/02 10:00:05"),
              (std::vector<std::string>{"Only line", "//", "[RET]:read  0:end >"}));

    const BodyComparison c = CompareBodies(log, script);
    EXPECT_EQ(c.expected, 4);
    EXPECT_EQ(c.exact, 2);  // empty lines at either end do not count
    EXPECT_EQ(c.wrong, 1);
    EXPECT_EQ(c.missing, 1);
    // USER0009 has an entry in the script but no message in log.read.
    EXPECT_EQ(c.extra, 1);
}

class NoProgress : public RunObserver {
  public:
    void progress(int) override {}
};

struct GoalCase {
    Layout layout;
    LogOptions options;
};

class HostLogGoal : public ::testing::TestWithParam<GoalCase> {
  protected:
    // The process id keeps test programs running side by side apart, and the counter does so for
    // the fixtures within one process, as googletest builds a new one for each case.
    HostLogGoal()
        : dir_(std::filesystem::temp_directory_path() /
               ("kuravel_goal_" + std::to_string(::getpid()) + "_" + std::to_string(index_++))) {
        std::filesystem::create_directories(dir_);
    }
    ~HostLogGoal() override { std::filesystem::remove_all(dir_); }

    // Forwards the log with these profiles chosen by signature; the script.
    std::string forward(const HostLog& log, std::vector<HostProfile> profiles,
                        std::vector<std::string>* used = nullptr) {
        write(dir_ / "host.log", log.bytes);
        write(dir_ / "NETB.KVD", HostLogDataFile());
        // The goal test calls forward once per seed in the same folder, so an earlier seed's
        // script must not be there when Run starts. On the first call there is nothing to remove,
        // which is no error.
        std::filesystem::remove(dir_ / "out.pad");
        RunSettings settings{dir_ / "host.log", dir_ / "NETB.KVD", dir_ / "out.pad",
                             ScriptFormat::kWterm};
        settings.hostProfiles = std::move(profiles);
        NoProgress observer;
        const RunResult result = kuravel::Run(settings, observer);
        if (used)
            *used = result.hostProfiles;
        std::ifstream in(dir_ / "out.pad", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static inline int index_ = 0;
    std::filesystem::path dir_;
};

HostProfile shippedProfile(std::string_view name) {
    return profiles::LoadHostProfileFile(std::filesystem::path(KURAVEL_PROFILES_DIR) /
                                         (std::string(name) + ".kvp"));
}

// Every message the user read is forwarded with its body as the author
// wrote it, and no other message is.
TEST_P(HostLogGoal, EveryBodyAsItsAuthorWroteIt) {
    const GoalCase& c = GetParam();
    for (std::uint64_t seed : {1, 2, 3}) {
        const HostLog log = GenerateHostLog(c.layout, c.options, seed, 8);
        std::vector<std::string> used;
        const BodyComparison result = CompareBodies(
            log,
            forward(log,
                    {shippedProfile("next-prev-reply"), shippedProfile("next-prev-reply-english")},
                    &used));
        // A log of the English build has the signatures of both.
        const std::vector<std::string> expectedProfiles =
            c.options.english
                ? std::vector<std::string>{"next-prev-reply", "next-prev-reply-english"}
                : std::vector<std::string>{"next-prev-reply"};
        EXPECT_EQ(used, expectedProfiles);
        // An empty log would pass the next two checks with 0 equal to 0, so the log has to hold a
        // fair number of messages.
        EXPECT_GT(result.expected, 100);
        // A wrong or missing body leaves exact below expected, so those two counts need no check
        // of their own.
        EXPECT_EQ(result.exact, result.expected) << "seed " << seed;
        EXPECT_EQ(result.extra, 0) << "seed " << seed;
        for (const std::string& d : result.firstDifferences)
            ADD_FAILURE() << "seed " << seed << ": " << d;
    }
}

// The first twelve cases cross the three layouts with the four settings of telegrams and
// corrections. The English build is then tried with neither or both, and with the mark only with
// both.
constexpr GoalCase kGoalCases[] = {
    {Layout::kPromptBefore, {false, false}},
    {Layout::kPromptBefore, {true, true}},
    {Layout::kPromptBefore, {true, false}},
    {Layout::kPromptBefore, {false, true}},
    {Layout::kPromptAfter, {false, false}},
    {Layout::kPromptAfter, {true, true}},
    {Layout::kPromptAfter, {true, false}},
    {Layout::kPromptAfter, {false, true}},
    {Layout::kPromptAfterWithMark, {false, false}},
    {Layout::kPromptAfterWithMark, {true, true}},
    {Layout::kPromptAfterWithMark, {true, false}},
    {Layout::kPromptAfterWithMark, {false, true}},
    {Layout::kPromptBefore, {false, false, true}},
    {Layout::kPromptBefore, {true, true, true}},
    {Layout::kPromptAfter, {false, false, true}},
    {Layout::kPromptAfter, {true, true, true}},
    {Layout::kPromptAfterWithMark, {true, true, true}},
};

// googletest needs a distinct name for each case: {kPromptBefore, {true, true, true}} becomes
// PromptBefore_English_Telegrams_Corrections. The array is indexed by the enumerator's value and
// must keep the order of Layout.
std::string goalName(const ::testing::TestParamInfo<GoalCase>& param) {
    const char* const layouts[] = {"PromptBefore", "PromptAfter", "PromptAfterWithMark"};
    const LogOptions o = param.param.options;
    return std::string(layouts[static_cast<int>(param.param.layout)]) +
           (o.english ? "_English" : "") + (o.telegrams ? "_Telegrams" : "") +
           (o.corrections ? "_Corrections" : "") + (!o.telegrams && !o.corrections ? "_Plain" : "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostLogGoal, ::testing::ValuesIn(kGoalCases), goalName);

}  // namespace
}  // namespace kuravel::hostlog
