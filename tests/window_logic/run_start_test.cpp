// Start: what it refuses, with the box to mend, and the run it plans.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "run_start.h"

using namespace kuravel;
using namespace kuravel::window_logic;

TEST(RunStart, StartSaysWhatIsMissing) {
    // Row 1 is complete and row 2 lacks its directory alone. With SAKURA the log is therefore the
    // one thing to refuse, and HANA gets as far as the directory check.
    DestinationList list = ListOf({"SAKURA", "HANA"});
    list.setCell(kOutDir, 2, "");
    using Box = StartRefusal::Box;
    // A log of one blank counts as missing, like an empty one. A net of nullopt is text that
    // Shift-JIS cannot hold, and it is answered differently from an empty net.
    const struct {
        const char* log;
        std::optional<std::string> net;
        Box box;
        std::string message;
    } cases[] = {
        {"", "SAKURA", Box::kLogFile,
         "ログファイルを指定してください（参照で選ぶか、ファイルをウィンドウにドロップしてください"
         "）。"},
        {" ", "SAKURA", Box::kLogFile,
         "ログファイルを指定してください（参照で選ぶか、ファイルをウィンドウにドロップしてください"
         "）。"},
        {"a.log", "", Box::kDestination,
         "回送先を指定してください（回送先リストの行をダブルクリックすると入ります）。"},
        {"a.log", std::nullopt, Box::kDestination,
         "「回送先」に Shift-JIS で表せない文字があります。"},
        {"a.log", "KIKU", Box::kDestination, "「KIKU」という回送先は登録されていません。"},
        {"a.log", "HANA", Box::kDestination, "「HANA」のディレクトリが設定されていません。"},
    };
    for (const auto& c : cases) {
        const auto planned = PlanRun(list, c.log, c.net, RunSettings{});
        // std::get throws on the wrong alternative, so a case that is planned instead of refused
        // ends the test here.
        ASSERT_TRUE(std::holds_alternative<StartRefusal>(planned)) << c.message;
        EXPECT_EQ(std::get<StartRefusal>(planned).box, c.box) << c.message;
        EXPECT_EQ(std::get<StartRefusal>(planned).message, c.message);
    }
}

TEST(RunStart, ARunGoesToTheLastRowOfTheNameWithTheLogAsTyped) {
    DestinationList list = ListOf({"SAKURA"});
    // With no format name in the row, the plan takes the format of the previous settings, here
    // kKtap.
    list.setCell(kFormatName, 1, "");
    RunSettings previous;
    previous.format = ScriptFormat::kKtap;
    const auto planned = PlanRun(list, "/ログ/NETA.LOG", std::string("SAKURA"), previous);
    ASSERT_TRUE(std::holds_alternative<RunPlan>(planned));
    const RunPlan& plan = std::get<RunPlan>(planned);
    EXPECT_EQ(plan.settings.logFile, std::filesystem::path(u8"/ログ/NETA.LOG"));
    // ListOf sets the directory "/pad/" and the file "SAKURA.PAD", which join to this path.
    EXPECT_EQ(plan.settings.scriptFile, std::filesystem::path("/pad/SAKURA.PAD"));
    EXPECT_EQ(plan.settings.format, ScriptFormat::kKtap);
    EXPECT_EQ(plan.logFileText, "/ログ/NETA.LOG");
    EXPECT_EQ(plan.scriptFileText, "/pad/SAKURA.PAD");
}

TEST(RunStart, AStopRequestIsAnsweredAsAnInterrupt) {
    RunStop stop;
    EXPECT_EQ(stop.answer(), RunObserver::Stop::kNone);
    stop.request();
    EXPECT_EQ(stop.answer(), RunObserver::Stop::kInterrupt);
    // After reset the earlier request no longer counts.
    stop.reset();
    EXPECT_FALSE(stop.requested());
}
