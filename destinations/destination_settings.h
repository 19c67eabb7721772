#pragma once

#include <string_view>

#include "destination_list.h"
#include "run.h"

namespace kuravel {

// The run settings of the destination whose net name is sjisNetName (exact
// comparison of the whole name): its data file, its script (output folder
// and PAD file name joined as they stand) and its format. Of several rows
// with that name the last decides. A row whose format cell holds no format
// name keeps previous.format; with no such row the result is previous. The
// log file is previous.logFile either way.
RunSettings SettingsForDestination(const DestinationList& list, std::string_view sjisNetName,
                                   RunSettings previous);

// True when a row of the list has the net name sjisNetName.
bool HasDestination(const DestinationList& list, std::string_view sjisNetName);

}  // namespace kuravel
