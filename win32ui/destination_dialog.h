#pragma once

#include <array>
#include <optional>
#include <string>

#include "destination_entry.h"
#include "destination_list.h"
#include "file_chooser.h"
#include "window.h"

namespace kuravel::win32ui {

using window_logic::DestinationEntry;

// The destination dialog: net name, data file (参照 opens the file
// chooser), output folder (参照 opens the folder chooser), script file name
// and format. OK lets through only what the list file can keep.
class DestinationDialog : public Window {
  public:
    DestinationDialog(HWND owner, FileChooser& files);

    // Shows entry modally for the list's row editedRow (0 for a new
    // destination); the entry as OK gives it, or nothing for Cancel. An entry
    // without a format name leaves the format checked last.
    std::optional<DestinationEntry> edit(const DestinationEntry& entry, const DestinationList& list,
                                         int editedRow);

  protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void browseForDataFile();
    void browseForOutputFolder();
    // OK: the entry when every check passes, else the user is told.
    void accept();
    // A folder that exists gets its separator at the end.
    void completeOutputFolder();
    void refuse(DestColumn field, const std::string& message);
    // Whether a chosen path fits the field, telling the user when not.
    bool fits(DestColumn field, const std::wstring& text);
    HWND edit(DestColumn field) const;

    HWND owner_;
    FileChooser& files_;
    std::array<HWND, 4> edits_{};
    std::array<HWND, 4> radios_{};
    const DestinationList* list_ = nullptr;
    int editedRow_ = 0;
    std::optional<DestinationEntry> result_;
    bool done_ = true;
};

}  // namespace kuravel::win32ui
