/*
 * Flattens a data file's parsed rules into a DataFileContents; the values come from
 * ForwardingRules, which Decide() also works from, so the file is not parsed a second way here.
 */
#include "data_file_contents.h"

#include "rules/forwarding_rules.h"

namespace kuravel {

DataFileContents LoadDataFileContents(const std::filesystem::path& dataFile, Utf8ToShiftJis* utf8) {
    const ForwardingRules rules = ForwardingRules::Load(dataFile, utf8);
    DataFileContents contents;
    contents.encoding = rules.encoding();
    contents.replacedCharacters = rules.replacedCharacters();
    contents.nameLine1 = rules.nameLine1().str();
    contents.nameLine2 = rules.nameLine2().str();
    contents.nameLine3 = rules.nameLine3().str();
    contents.sourceId = rules.sourceId().str();
    contents.destId = rules.destId().str();
    contents.mailId = rules.mailId().str();
    for (const BoardMapping& mapping : rules.boardMap())
        contents.boardMap.push_back({mapping.sourceBoard, mapping.destBoard});
    for (const auto& option : rules.mailOptions())
        contents.mailOptions.push_back(option.str());
    // The comparison DirectiveEvaluation starts from: with equal name lines a message counts as
    // addressed even when no AREA line names this destination.
    contents.addressedWithoutArea = rules.nameLine1() == rules.nameLine2();
    // Board 0 stands for a private message, as in Decide().
    contents.privateMessageBoard = rules.destinationBoard(0);
    return contents;
}

}  // namespace kuravel
