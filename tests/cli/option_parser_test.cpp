// The table-driven option parser on a table of its own.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "option_parser.h"

namespace kuravel::cli {
namespace {

// These index both the rows of kTable and the parsed values, so their order must follow the
// table's rows.
enum : std::size_t { kName, kQuiet, kHelp };
// An empty third field marks an option that takes no value, and '\0' one without a letter. The
// trailing true makes help an ending option. The line break in the first description is there for
// the help layout test.
constexpr std::array<OptionSpec, 3> kTable = {{
    {"name", 'n', "TEXT", "the name;\nsaid twice"},
    {"quiet", '\0', "", "say less"},
    {"help", 'h', "", "show this text", true},
}};

ParsedCommandLine parse(std::vector<const char*> args) {
    return ParseCommandLine(kTable, args);
}

TEST(OptionParser, TakesValuesInEveryWrittenFormAndKeepsOperandsInOrder) {
    // Three spellings of one command line, which must all parse alike. The value x=y shows that
    // --name=x=y splits at its first '=' only. A lone "-" is an operand, while "--" is dropped and
    // makes what follows operands.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"a", "--name", "x=y", "-", "--quiet"},
          {"--name=x=y", "a", "-"},
          {"-n", "x=y", "a", "--", "-"}}) {
        const ParsedCommandLine parsed = parse(args);
        EXPECT_EQ(parsed.values[kName], std::optional<std::string>("x=y")) << args[0];
        EXPECT_EQ(parsed.operands, (std::vector<std::string>{"a", "-"})) << args[0];
        EXPECT_FALSE(parsed.ended);
    }
    // A given option without a value holds an empty string, which differs from no value at all.
    EXPECT_EQ(parse({"--quiet"}).values[kQuiet], std::optional<std::string>(""));
    EXPECT_FALSE(parse({"--", "--quiet"}).given(kQuiet));
    EXPECT_EQ(parse({"--", "--quiet"}).operands, std::vector<std::string>{"--quiet"});
}

TEST(OptionParser, AnEndingOptionLeavesTheRestUnread) {
    // Either argument after -h would be an error if it were read: --bogus is unknown and --name
    // lacks its value.
    const ParsedCommandLine parsed = parse({"a", "-h", "--bogus", "--name"});
    EXPECT_EQ(parsed.ended, std::optional<std::size_t>(kHelp));
    EXPECT_EQ(parsed.operands, std::vector<std::string>{"a"});
}

TEST(OptionParser, NamesTheOptionAsWrittenInItsErrors) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"-q"}, "unknown option -q"},
        {{"-n=x"}, "unknown option -n=x"},  // a letter's value is the next argument
        {{"--nam", "x"}, "unknown option --nam"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"-n", "x", "--name", "y"}, "--name given twice"},
        {{"a", "-n"}, "-n needs a value"},
    };
    for (const auto& [args, message] : cases) {
        try {
            // Reaching the next line means nothing was thrown, which has to be recorded as a
            // failure or the case would pass silently.
            parse(args);
            ADD_FAILURE() << "no error for " << message;
        } catch (const CommandLineError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(OptionParser, TheHelpLinesPutTheDescriptionsInOneColumn) {
    // The widest left part, "  -n, --name TEXT", is 17 characters; two spaces more put every
    // description, and the continued line, at column 19.
    EXPECT_EQ(OptionsHelp(kTable),
              "  -n, --name TEXT  the name;\n"
              "                   said twice\n"
              "  --quiet          say less\n"
              "  -h, --help       show this text\n");
}

}  // namespace
}  // namespace kuravel::cli
