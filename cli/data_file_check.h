#pragma once

#include <filesystem>
#include <string>

#include "data_file_contents.h"

namespace kuravel::cli {

// What kuravel-run --check shows of a data file: every value the run takes
// from it, one to a line, in UTF-8, with what the value means for the run.
std::string DataFileCheckText(const std::filesystem::path& dataFile,
                              const DataFileContents& contents);

}  // namespace kuravel::cli
