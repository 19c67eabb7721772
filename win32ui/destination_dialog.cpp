/*
 * Edits one destination entry in a modal window. The constructor builds the controls once; the
 * public edit fills them, runs until done_ is set and returns result_. Only accept() fills
 * result_, so Cancel and the close box give nothing. The arrays are tied together by index:
 * edits_, the entry's texts and kFieldRules share one order, and radios_ and kRadioFormats
 * another. The controls hold wide text and the entry Shift-JIS, so what the user typed or chose is
 * converted on the way back and can be refused there.
 */
#include "destination_dialog.h"

#include <system_error>

#include "../ui/ui_texts.h"
#include "destination_checks.h"
#include "run.h"
#include "wide_text.h"

namespace kuravel::win32ui {

namespace {

// The edit boxes take 100 to 103 and the radio buttons 120 to 123, so a new id must stay out of
// both runs. IDOK (1) and IDCANCEL (2) arrive through the same WM_COMMAND.
enum ControlId : int {
    kEditFirst = 100,  // the four edit boxes, in the order of kFieldRules
    kBrowseDataFile = 110,
    kBrowseFolder,
    kRadioFirst = 120,  // the four formats, in the order of kRadioFormats
};

constexpr Place kWindow = {345, 134, 530, 330};

// The format each radio button stands for.
constexpr std::array<ScriptFormat, 4> kRadioFormats = {ScriptFormat::kKtap, ScriptFormat::kKtxktbbs,
                                                       ScriptFormat::kWterm, ScriptFormat::kXterm};

}  // namespace

DestinationDialog::DestinationDialog(HWND owner, FileChooser& files)
    : owner_(owner), files_(files) {
    namespace t = ui::texts;
    create(L"KuravelDestinationDialog", wideOfSjis(t::kRunSettings),
           WS_POPUP | WS_CAPTION | WS_SYSMENU, kWindow, owner, WS_EX_DLGMODALFRAME);

    const auto label = [this](std::string_view text, Place place) {
        addControl(L"STATIC", wideOfSjis(text), SS_NOPREFIX, place);
    };
    // The index gives the box both its slot in edits_ and its id: index 2 becomes 102.
    const auto editBox = [this](std::size_t index, Place place) {
        edits_[index] = addControl(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, place,
                                   kEditFirst + static_cast<int>(index), WS_EX_CLIENTEDGE);
    };
    // The tab order is the order of creation.
    label(t::kNetName, {9, 11, 140, 24});
    editBox(0, {8, 37, 237, 28});
    label(t::kDataFile, {9, 79, 140, 24});
    addControl(L"BUTTON", wideOfSjis(t::kBrowse), WS_TABSTOP, {165, 75, 80, 26}, kBrowseDataFile);
    editBox(1, {9, 105, 236, 28});
    label(t::kDirectory, {9, 147, 140, 24});
    addControl(L"BUTTON", wideOfSjis(t::kBrowse), WS_TABSTOP, {165, 143, 80, 26}, kBrowseFolder);
    editBox(2, {9, 173, 236, 28});
    label(t::kFileName, {10, 215, 100, 24});
    editBox(3, {10, 241, 235, 28});

    addControl(L"BUTTON", wideOfSjis(t::kOutputFormat), BS_GROUPBOX, {257, 12, 236, 109});
    const std::array<std::string_view, 4> formats = {t::kRadioKtap, t::kRadioKtxktbbs,
                                                     t::kRadioWterm, t::kRadioXterm};
    // Runs down the left column, then down the right, to match kRadioFormats: KTap above KTXKtbbs,
    // then WTERM above XTERM.
    const std::array<Place, 4> places = {Place{273, 44, 95, 24}, Place{273, 80, 95, 24},
                                         Place{376, 44, 95, 24}, Place{376, 80, 95, 24}};
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        // The first starts the group the arrow keys move within.
        const DWORD group = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
        radios_[i] = addControl(L"BUTTON", wideOfSjis(formats[i]), BS_AUTORADIOBUTTON | group,
                                places[i], kRadioFirst + static_cast<int>(i));
    }
    ::SendMessageW(radios_[0], BM_SETCHECK, BST_CHECKED, 0);

    // WS_GROUP ends the radio buttons' group here; without it the arrow keys would run on into OK
    // and Cancel.
    addControl(L"BUTTON", wideOfSjis(t::kOk), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
               {304, 241, 89, 33}, IDOK);
    addControl(L"BUTTON", wideOfSjis(t::kCancel), WS_TABSTOP, {398, 241, 89, 33}, IDCANCEL);
}

// Looks the box up by its column in kFieldRules. A column that has no rule there gives the first
// box.
HWND DestinationDialog::edit(DestColumn field) const {
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        if (window_logic::kFieldRules[i].column == field)
            return edits_[i];
    }
    return edits_[0];
}

std::optional<DestinationEntry> DestinationDialog::edit(const DestinationEntry& entry,
                                                        const DestinationList& list,
                                                        int editedRow) {
    list_ = &list;
    editedRow_ = editedRow;
    // Cleared so that a cancelled run cannot return the entry of an earlier one.
    result_.reset();
    const std::array<const std::string*, 4> texts = {&entry.netName, &entry.dataFile,
                                                     &entry.outputFolder, &entry.padFile};
    for (std::size_t i = 0; i < edits_.size(); ++i)
        setWindowText(edits_[i], wideOfSjis(*texts[i]));
    // A name that ScriptFormatNamed does not know leaves the radio buttons as they stand: KTap at
    // first, later the choice of the run before.
    if (const std::optional<ScriptFormat> format = ScriptFormatNamed(entry.formatName)) {
        for (std::size_t i = 0; i < radios_.size(); ++i)
            ::SendMessageW(radios_[i], BM_SETCHECK,
                           kRadioFormats[i] == *format ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    done_ = false;
    runModal(handle(), owner_, done_, edits_[0]);
    // The list is the caller's, so the pointer to it is kept just for the modal run.
    list_ = nullptr;
    return result_;
}

LRESULT DestinationDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            guarded(handle(), [&] {
                switch (LOWORD(wParam)) {
                    case IDOK:
                        accept();
                        break;
                    case IDCANCEL:
                        done_ = true;
                        break;
                    case kBrowseDataFile:
                        browseForDataFile();
                        break;
                    case kBrowseFolder:
                        browseForOutputFolder();
                        break;
                    default:
                        break;
                }
            });
            return 0;
        case WM_CLOSE:
            done_ = true;
            return 0;
        default:
            return Window::onMessage(message, wParam, lParam);
    }
}

void DestinationDialog::browseForDataFile() {
    const std::optional<std::wstring> file = files_.choose(handle(), FileChooser::Filter::kData);
    // Checked before it goes into the box, so a refused or cancelled choice leaves the old text
    // standing.
    if (file && fits(kDataFile, *file))
        setWindowText(edit(kDataFile), *file);
}

void DestinationDialog::browseForOutputFolder() {
    const std::optional<std::wstring> folder = chooseFolder(handle(), windowText(edit(kOutDir)));
    if (folder && fits(kOutDir, *folder))
        setWindowText(edit(kOutDir), *folder);
}

// Builds a new entry from the boxes and stops at the first refusal. Until the end neither result_
// nor done_ is touched, so after a refusal the dialog stays open with the user's text in it.
void DestinationDialog::accept() {
    // Comes first, so that the checks and the entry see the folder with its closing backslash.
    completeOutputFolder();
    DestinationEntry entry;
    const std::array<std::string*, 4> texts = {&entry.netName, &entry.dataFile, &entry.outputFolder,
                                               &entry.padFile};
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const DestColumn field = window_logic::kFieldRules[i].column;
        const std::optional<std::string> bytes = sjisOf(windowText(edits_[i]));
        if (!bytes) {
            refuse(field, window_logic::NotShiftJis(field).message);
            return;
        }
        *texts[i] = *bytes;
    }
    // CheckEntry takes a list by reference, while list_ is null outside a modal run; the empty
    // list stands in then.
    static const DestinationList kNoList;
    if (const auto refusal =
            window_logic::CheckEntry(entry, list_ ? *list_ : kNoList, editedRow_)) {
        refuse(refusal->field, refusal->message);
        return;
    }
    // The format is filled in after CheckEntry, so that check does not see the user's choice of
    // format.
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        if (::SendMessageW(radios_[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            entry.formatName = std::string(ScriptFormatName(kRadioFormats[i]));
    }
    result_ = std::move(entry);
    done_ = true;
}

// Closes the path of an existing folder with a backslash: C:\PAD becomes C:\PAD\. An empty text,
// one that already ends in a slash of either kind, and one that names no existing folder stay as
// typed.
void DestinationDialog::completeOutputFolder() {
    const std::wstring folder = windowText(edit(kOutDir));
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/')
        return;
    // With an error code, is_directory answers false for a path it cannot examine instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(folder), error))
        setWindowText(edit(kOutDir), folder + L'\\');
}

void DestinationDialog::refuse(DestColumn field, const std::string& message) {
    // The message comes before the focus change, because closing the box hands the focus back to
    // the dialog. Selecting from 0 to -1 marks the whole text, so that typing replaces it.
    showMessage(handle(), message);
    HWND box = edit(field);
    ::SetFocus(box);
    ::SendMessageW(box, EM_SETSEL, 0, -1);
}

// Checks a text that is not in its box yet. Unlike refuse, it therefore leaves the focus and the
// selection alone. The conversion has to come first, since CheckFieldBytes judges the Shift-JIS
// bytes and not the wide characters.
bool DestinationDialog::fits(DestColumn field, const std::wstring& text) {
    const std::optional<std::string> bytes = sjisOf(text);
    if (!bytes) {
        showMessage(handle(), window_logic::NotShiftJis(field).message);
        return false;
    }
    if (const auto refusal = window_logic::CheckFieldBytes(field, *bytes)) {
        showMessage(handle(), refusal->message);
        return false;
    }
    return true;
}

}  // namespace kuravel::win32ui
