/*
 * Finds the rows of the destination list that carry a given net name and turns their cells into
 * run settings.
 */
#include "destination_settings.h"

#include <string>

#include "cp932.h"

namespace kuravel {

RunSettings SettingsForDestination(const DestinationList& list, std::string_view sjisNetName,
                                   RunSettings previous) {
    RunSettings settings = std::move(previous);
    // Row 0 holds the headings. The loop does not stop at a match, so a later row of the same name
    // overwrites the paths.
    for (int row = 1; row <= list.DestCount(); ++row) {
        if (list.Cell(kNetName, row) != sjisNetName)
            continue;
        settings.dataFile = codec::pathFromCp932(list.Cell(kDataFile, row));
        // No separator is added: "OUT/" and "A.PAD" give "OUT/A.PAD", but "OUT" gives "OUTA.PAD".
        settings.scriptFile = codec::pathFromCp932(std::string(list.Cell(kOutDir, row)) +
                                                   std::string(list.Cell(kPadFile, row)));
        if (const std::optional<ScriptFormat> format =
                ScriptFormatNamed(list.Cell(kFormatName, row)))
            settings.format = *format;
    }
    return settings;
}

// Tells an unknown name apart, for which SettingsForDestination just returns previous.
bool HasDestination(const DestinationList& list, std::string_view sjisNetName) {
    for (int row = 1; row <= list.DestCount(); ++row) {
        if (list.Cell(kNetName, row) == sjisNetName)
            return true;
    }
    return false;
}

}  // namespace kuravel
