/*
 * Splits a command line into option values and operands by a table of OptionSpec, and formats the
 * help text from the same table. ParseCommandLine stores values by table index, so callers look
 * them up by an option's place. Values and operands are copied into strings, and a faulty line
 * ends in CommandLineError.
 */
#include "option_parser.h"

#include <algorithm>

namespace kuravel::cli {

namespace {

std::string longForm(const OptionSpec& option) {
    return "--" + std::string(option.name);
}

// The option's place in the table, for "--name" or "-x".
std::optional<std::size_t> find(std::span<const OptionSpec> options, std::string_view written) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        const OptionSpec& option = options[i];
        const bool isLong = written.starts_with("--") && written.substr(2) == option.name;
        // The letter '\0' means no short form. Exactly two characters must match, so joined
        // letters such as "-hx" are unknown.
        const bool isShort = option.letter != '\0' && written.size() == 2 && written[0] == '-' &&
                             written[1] == option.letter;
        if (isLong || isShort)
            return i;
    }
    return std::nullopt;
}

// "--list FILE", or "-h, --help" for an option with a letter.
std::string synopsis(const OptionSpec& option) {
    std::string text;
    if (option.letter != '\0')
        text = std::string("-") + option.letter + ", ";
    text += longForm(option);
    if (!option.valueName.empty())
        text += " " + std::string(option.valueName);
    return text;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const OptionSpec> options,
                                   std::span<const char* const> args) {
    ParsedCommandLine parsed;
    parsed.values.resize(options.size());
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" is an operand, since callers use it for a standard stream. Operands may stand
        // between options.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            parsed.operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            // Later arguments are operands even with a leading dash, which allows a log named
            // "-x".
            optionsEnded = true;
            continue;
        }

        // "--name=VALUE" gives the value in the same argument; a short form never does.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        // Without "=", equals is npos and substr keeps the whole argument.
        const std::string_view written = arg.substr(0, equals);
        const std::optional<std::size_t> index = find(options, written);
        if (!index)
            throw CommandLineError("unknown option " + std::string(written));
        const OptionSpec& option = options[*index];
        std::optional<std::string>& value = parsed.values[*index];
        if (value)
            throw CommandLineError(std::string(written) + " given twice");

        if (option.valueName.empty()) {
            if (equals != std::string_view::npos)
                throw CommandLineError(std::string(written) + " takes no value");
            // An empty string rather than no value: it records that the option was seen, which the
            // "given twice" check relies on.
            value.emplace();
        } else if (equals != std::string_view::npos) {
            // The value may be empty here: "--report=" yields "", and refusing that is left to the
            // caller.
            value.emplace(arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like and steps over it: "--report
            // --dry-run" names a report file "--dry-run".
            value.emplace(args[++i]);
        } else {
            throw CommandLineError(std::string(written) + " needs a value");
        }

        if (option.endsCommandLine) {
            // The rest stays unread, but errors in front of this option have already been thrown.
            parsed.ended = *index;
            break;
        }
    }
    return parsed;
}

std::string OptionsHelp(std::span<const OptionSpec> options) {
    std::size_t column = 0;
    for (const OptionSpec& option : options)
        column = std::max(column, synopsis(option).size());
    // The longest synopsis sets the column, so the subtraction below cannot wrap. With
    // "--host-profile PROFILE" (22) the column is 26; "-h, --help" (10) then gets 14 blanks after
    // its indented head.
    column += 4;  // two blanks before the option, at least two after it

    std::string text;
    for (const OptionSpec& option : options) {
        const std::string head = "  " + synopsis(option);
        text += head + std::string(column - head.size(), ' ');
        for (const char c : option.description) {
            text += c;
            // Continuation lines of a description start under its first line.
            if (c == '\n')
                text += std::string(column, ' ');
        }
        text += '\n';
    }
    return text;
}

}  // namespace kuravel::cli
