#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A small command-line parser driven by a table of options, on the standard
// library alone. It follows the usual conventions: "--name VALUE" and
// "--name=VALUE", a one-letter form "-x" for options that have one, "--"
// ends the options, and "-" on its own is an operand.
namespace kuravel::cli {

struct OptionSpec {
    std::string_view name;         // the long form without its dashes: "list" for --list
    char letter = '\0';            // the short form, -h for 'h'; none when '\0'
    std::string_view valueName;    // "FILE" for an option that takes a value; empty for a flag
    std::string_view description;  // for the usage text; each '\n' starts an indented line
    // --help and --version: once met, the rest of the command line is left
    // unread, so that they answer whatever else it holds.
    bool endsCommandLine = false;
};

// What the command line gave, by the options' places in their table.
struct ParsedCommandLine {
    // The value of each option that was given; a flag's is empty.
    std::vector<std::optional<std::string>> values;
    std::vector<std::string> operands;
    // The option that ended the command line, if one did.
    std::optional<std::size_t> ended;

    bool given(std::size_t option) const { return values[option].has_value(); }
};

// An option the table does not have, one given twice, a value missing or
// given to a flag. what() is the message, naming the option as it was written.
class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses args, which do not include the program's name. Throws CommandLineError.
ParsedCommandLine ParseCommandLine(std::span<const OptionSpec> options,
                                   std::span<const char* const> args);

// The options' lines for a usage text: "  --list FILE    description", the
// descriptions in one column.
std::string OptionsHelp(std::span<const OptionSpec> options);

}  // namespace kuravel::cli
