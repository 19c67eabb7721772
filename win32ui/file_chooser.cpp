#include "file_chooser.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include <commdlg.h>
#include <shlobj.h>

#include "../ui/ui_texts.h"
#include "wide_text.h"

namespace kuravel::win32ui {

namespace {

// The filter pairs as the dialog takes them: each text ended by a zero, the
// whole by a second one.
std::wstring filterText() {
    namespace t = ui::texts;
    const std::array<std::string_view, 8> parts = {t::kFilterLogDescription,  t::kFilterLogPattern,
                                                   t::kFilterTextDescription, t::kFilterTextPattern,
                                                   t::kFilterDataDescription, t::kFilterDataPattern,
                                                   t::kFilterAllDescription,  t::kFilterAllPattern};
    std::wstring text;
    for (std::string_view part : parts) {
        text += wideOfSjis(part);
        text += L'\0';
    }
    text += L'\0';
    return text;
}

// The folder chooser opens on the folder it is given.
int CALLBACK selectStart(HWND chooser, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start != 0)
        ::SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

}  // namespace

std::optional<std::wstring> FileChooser::choose(HWND owner, Filter filter) {
    // Long paths too: the box takes what Windows gives.
    std::vector<wchar_t> name(32768, L'\0');
    lastChosen_.copy(name.data(), std::min(lastChosen_.size(), name.size() - 1));
    const std::wstring filters = filterText();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(filter);
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.Flags =
        OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!::GetOpenFileNameW(&dialog))
        return std::nullopt;
    lastChosen_ = name.data();
    return lastChosen_;
}

std::optional<std::wstring> chooseFolder(HWND owner, const std::wstring& start) {
    const std::wstring title = wideOfSjis(ui::texts::kDirCaption);
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    browse.lpfn = selectStart;
    browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&browse);
    if (chosen == nullptr)
        return std::nullopt;
    std::vector<wchar_t> path(32768, L'\0');
    const bool named = ::SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()),
                                               GPFIDL_DEFAULT);
    ::CoTaskMemFree(chosen);
    if (!named)
        return std::nullopt;
    std::wstring folder = path.data();
    // A drive's root already ends in its separator.
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

}  // namespace kuravel::win32ui
