#pragma once

#include <optional>
#include <string>

#include "win32.h"

namespace kuravel::win32ui {

// The system's file-open dialog with the program's four filters (log, text,
// data file, all files). It offers the last chosen name again.
class FileChooser {
  public:
    enum class Filter { kLog = 1, kText = 2, kData = 3, kAll = 4 };

    // The chosen file's full path, or nothing when the user cancelled.
    std::optional<std::wstring> choose(HWND owner, Filter filter);

  private:
    std::wstring lastChosen_;
};

// The system's folder chooser, opening on the folder start names when it is
// one; the chosen folder ending in a separator.
std::optional<std::wstring> chooseFolder(HWND owner, const std::wstring& start);

}  // namespace kuravel::win32ui
