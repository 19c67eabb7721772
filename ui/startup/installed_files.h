#pragma once

#include <filesystem>

namespace kuravel::ui {

// The help guide of the window program at executablePath. A build folder
// has it beside the executable, named like it with ".HLP"; an installation
// keeps it in its data folder, found from the executable's folder
// (KURAVEL_HELP_FROM_BINDIR), so an installed tree can be moved. When
// neither file is there the path beside the executable is given, for the
// help window to name as missing.
std::filesystem::path findHelpFile(const std::filesystem::path& executablePath);

}  // namespace kuravel::ui
