#include "main_window.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include "../ui/ui_texts.h"
#include "cp932.h"
#include "destination_editing.h"
#include "errors.h"
#include "failure_messages.h"
#include "history_rebuilding.h"
#include "host_profile_library.h"
#include "run_messages.h"
#include "utf8_to_cp932.h"
#include "wide_text.h"

namespace kuravel::win32ui {

namespace {

enum ControlId : int {
    kRunGroup = 100,
    kLogFileLabel,
    kLogFileEdit,
    kBrowseLog,
    kNetNameLabel,
    kNetNameCombo,
    kQuit,
    kAbout,
    kHelp,
    kDestinationsGroup,
    kCountLabel,
    kGrid,
    kNew,
    kEdit,
    kDelete,
    // The entry of the destination list's menu.
    kRebuildHistory,
    // The Start button is IDOK: Enter presses it unless a button has the focus.
    kStart = IDOK,
};

constexpr Place kWindow = {275, 202, 656, 338};
constexpr int kGridColumnWidth = 240;
constexpr int kNetNamesShown = 16;
constexpr int kNetNameItemHeight = 22;

// The left group holds the run and keeps its size; the right one, the
// list, takes what the window grows by.
constexpr Place kRunGroupPlace = {9, 15, 344, 280};
constexpr int kListLeft = 365;
constexpr int kMargin = 9;
constexpr int kButtonHeight = 33;

Place inRunGroup(Place place) {
    return {kRunGroupPlace.left + place.left, kRunGroupPlace.top + place.top, place.width,
            place.height};
}

void move(HWND control, Place place) {
    ::MoveWindow(control, place.left, place.top, place.width, place.height, TRUE);
}

}  // namespace

MainWindow::MainWindow(std::filesystem::path listFile, std::filesystem::path helpFile)
    : listFile_(std::move(listFile)), helpFile_(std::move(helpFile)) {
    create(L"KuravelMainWindow", wideOfSjis(ui::texts::kMainCaption), WS_OVERLAPPEDWINDOW, kWindow,
           nullptr);
    createControls();
    destinationDialog_ = std::make_unique<DestinationDialog>(handle(), files_);
    statusWindow_ = std::make_unique<StatusWindow>(handle());
    aboutBox_ = std::make_unique<AboutBox>(handle(), wide(DisplayPath(listFile_.path())));
    helpWindow_ = std::make_unique<HelpWindow>(handle());
    // A file dropped on the window fills the log file box with its path.
    ::DragAcceptFiles(handle(), TRUE);
}

void MainWindow::createControls() {
    namespace t = ui::texts;
    // In tab order.
    addControl(L"BUTTON", wideOfSjis(t::kRunSettings), BS_GROUPBOX, kRunGroupPlace, kRunGroup);
    addControl(L"STATIC", wideOfSjis(t::kLogFile), 0, inRunGroup({9, 30, 120, 24}), kLogFileLabel);
    addControl(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, inRunGroup({12, 56, 235, 30}),
               kLogFileEdit, WS_EX_CLIENTEDGE);
    addControl(L"BUTTON", wideOfSjis(t::kBrowse), WS_TABSTOP, inRunGroup({249, 56, 80, 30}),
               kBrowseLog);
    addControl(L"STATIC", wideOfSjis(t::kDestination), 0, inRunGroup({9, 99, 60, 24}),
               kNetNameLabel);
    HWND combo = addControl(
        L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
        inRunGroup({12, 125, 259, 30 + kNetNamesShown * kNetNameItemHeight}), kNetNameCombo);
    ::SendMessageW(combo, CB_SETITEMHEIGHT, 0, kNetNameItemHeight);
    addControl(L"BUTTON", wideOfSjis(t::kStart), BS_DEFPUSHBUTTON | WS_TABSTOP,
               inRunGroup({14, 234, 90, 33}), kStart);
    addControl(L"BUTTON", wideOfSjis(t::kQuit), WS_TABSTOP, inRunGroup({106, 234, 90, 33}), kQuit);
    addControl(L"BUTTON", wideOfSjis(t::kAbout), WS_TABSTOP, inRunGroup({204, 234, 60, 33}),
               kAbout);
    addControl(L"BUTTON", wideOfSjis(t::kHelp), WS_TABSTOP, inRunGroup({268, 234, 60, 33}), kHelp);

    addControl(L"BUTTON", wideOfSjis(t::kDestinationSettings), BS_GROUPBOX,
               {kListLeft, 15, 268, 280}, kDestinationsGroup);
    addControl(L"STATIC", wideOfSjis(t::kDestinationList), SS_NOPREFIX,
               {kListLeft + 15, 45, 240, 24}, kCountLabel);
    HWND grid =
        addControl(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP,
                   {kListLeft + 15, 71, 240, 173}, kGrid, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(grid, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const std::array<std::string_view, kDestColumns> headings = {
        t::kHeadingNetName, t::kHeadingDataFile, t::kHeadingOutDir, t::kHeadingPadFile,
        t::kHeadingFormat};
    for (int col = 0; col < kDestColumns; ++col) {
        std::wstring heading = wideOfSjis(headings[static_cast<std::size_t>(col)]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = kGridColumnWidth;
        column.pszText = heading.data();
        ::SendMessageW(grid, LVM_INSERTCOLUMNW, static_cast<WPARAM>(col),
                       reinterpret_cast<LPARAM>(&column));
    }
    addControl(L"BUTTON", wideOfSjis(t::kNew), WS_TABSTOP, {kListLeft + 15, 249, 80, 33}, kNew);
    addControl(L"BUTTON", wideOfSjis(t::kEdit), WS_TABSTOP, {kListLeft + 95, 249, 80, 33}, kEdit);
    addControl(L"BUTTON", wideOfSjis(t::kDelete), WS_TABSTOP, {kListLeft + 175, 249, 80, 33},
               kDelete);
}

void MainWindow::show(int how) {
    ::ShowWindow(handle(), how);
    ::UpdateWindow(handle());
    ::SetFocus(control(kLogFileEdit));
    // The list is read once the window is there, so that a failure to read
    // it is told over the window.
    guarded(handle(), [this] { loadDestinations(); });
}

void MainWindow::layOut(int width, int height) {
    // The run's group stays as it is but for its height; the list's group
    // and the grid take the rest.
    const int groupHeight = std::max(kRunGroupPlace.height, height - kRunGroupPlace.top - kMargin);
    move(control(kRunGroup),
         {kRunGroupPlace.left, kRunGroupPlace.top, kRunGroupPlace.width, groupHeight});
    const int buttonsTop = kRunGroupPlace.top + groupHeight - 13 - kButtonHeight;
    const std::array<std::pair<int, Place>, 4> runButtons = {{{kStart, {14, 0, 90, 33}},
                                                              {kQuit, {106, 0, 90, 33}},
                                                              {kAbout, {204, 0, 60, 33}},
                                                              {kHelp, {268, 0, 60, 33}}}};
    for (const auto& [id, place] : runButtons)
        move(control(id),
             {kRunGroupPlace.left + place.left, buttonsTop, place.width, place.height});

    const int listWidth = std::max(268, width - kListLeft - kMargin);
    move(control(kDestinationsGroup), {kListLeft, 15, listWidth, groupHeight});
    move(control(kCountLabel), {kListLeft + 15, 45, listWidth - 30, 24});
    move(control(kGrid), {kListLeft + 15, 71, listWidth - 28, buttonsTop - 5 - 71});
    const std::array<std::pair<int, int>, 3> listButtons = {
        {{kNew, 15}, {kEdit, 95}, {kDelete, 175}}};
    for (const auto& [id, left] : listButtons)
        move(control(id), {kListLeft + left, buttonsTop, 80, kButtonHeight});
    ::InvalidateRect(handle(), nullptr, TRUE);
}

void MainWindow::loadDestinations() {
    std::optional<RunError> loadFailure;
    try {
        listFile_.load(list_);
    } catch (const RunError& error) {
        // What was read of it before the failure is shown all the same.
        loadFailure = error;
    }
    showList();
    rebuildNetNameList();
    showCount();
    if (loadFailure)
        showErrorReport(handle(), window_logic::ListFileFailureMessage(
                                      *loadFailure, window_logic::ListFileAction::kRead));
}

bool MainWindow::saveDestinations() {
    try {
        listFile_.save(list_);
        return true;
    } catch (const RunError& error) {
        showErrorReport(handle(), window_logic::ListFileFailureMessage(
                                      error, window_logic::ListFileAction::kWrite));
        return false;
    }
}

void MainWindow::showList() {
    HWND grid = control(kGrid);
    const int highlighted = highlightedRow();
    ListView_DeleteAllItems(grid);
    for (int row = 1; row <= list_.DestCount(); ++row) {
        std::wstring text = wideOfSjis(list_.Cell(kNetName, row));
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row - 1;
        item.pszText = text.data();
        ::SendMessageW(grid, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int col = 1; col < kDestColumns; ++col) {
            std::wstring cell = wideOfSjis(list_.Cell(col, row));
            LVITEMW sub{};
            sub.iSubItem = col;
            sub.pszText = cell.data();
            ::SendMessageW(grid, LVM_SETITEMTEXTW, static_cast<WPARAM>(row - 1),
                           reinterpret_cast<LPARAM>(&sub));
        }
    }
    highlightRow(std::min(highlighted, list_.DestCount()));
}

int MainWindow::highlightedRow() const {
    const int item = ListView_GetNextItem(control(kGrid), -1, LVNI_SELECTED);
    return item >= 0 ? item + 1 : 0;
}

void MainWindow::highlightRow(int row) {
    HWND grid = control(kGrid);
    ListView_SetItemState(grid, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 1) {
        ListView_SetItemState(grid, row - 1, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(grid, row - 1, FALSE);
    }
    showTargetButtons();
}

void MainWindow::showTargetButtons() {
    const bool target = window_logic::TargetRow(list_, highlightedRow()).has_value();
    ::EnableWindow(control(kEdit), target && !running_);
    ::EnableWindow(control(kDelete), target && !running_);
}

void MainWindow::rebuildNetNameList() {
    HWND combo = control(kNetNameCombo);
    // The text stays as the user left it.
    const std::wstring text = windowText(combo);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : window_logic::NetNames(list_)) {
        const std::wstring item = wideOfSjis(name);
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    setWindowText(combo, text);
}

void MainWindow::showCount() {
    setWindowText(control(kCountLabel), wide(window_logic::CountCaption(list_.DestCount())));
}

void MainWindow::browseForLog() {
    if (const std::optional<std::wstring> file = files_.choose(handle(), FileChooser::Filter::kLog))
        setWindowText(control(kLogFileEdit), *file);
}

void MainWindow::addDestination() {
    // New empties the texts; the format stays as the dialog had it.
    const std::optional<DestinationEntry> entry =
        destinationDialog_->edit(DestinationEntry{}, list_, 0);
    if (!entry)
        return;
    const int row = window_logic::AddDestination(list_, *entry);
    showList();
    highlightRow(row);
    if (!saveDestinations())
        return;
    rebuildNetNameList();
    showCount();
}

void MainWindow::editDestination() {
    const std::optional<int> target = window_logic::TargetRow(list_, highlightedRow());
    if (!target)
        return;
    const int row = *target;
    const std::optional<DestinationEntry> entry =
        destinationDialog_->edit(window_logic::EntryOfRow(list_, row), list_, row);
    if (!entry)
        return;
    window_logic::ReplaceDestination(list_, row, *entry);
    showList();
    if (saveDestinations())
        rebuildNetNameList();
}

void MainWindow::deleteDestination() {
    const std::optional<int> target = window_logic::TargetRow(list_, highlightedRow());
    if (!target)
        return;
    const int row = *target;
    if (!confirmWarning(handle(), window_logic::DeleteQuestion(list_, row)))
        return;
    window_logic::DeleteDestination(list_, row);
    showList();
    // The next destination, or the one above the last, is highlighted then.
    highlightRow(std::min(row, list_.DestCount()));
    rebuildNetNameList();
    showCount();
    saveDestinations();
}

void MainWindow::rebuildHistory() {
    if (running_)
        return;
    const auto planned = window_logic::PlanRebuild(list_, highlightedRow(), lastRun_.format);
    if (const auto* refusal = std::get_if<window_logic::RebuildRefusal>(&planned)) {
        showMessage(handle(), refusal->message);
        return;
    }
    const auto& plan = std::get<window_logic::RebuildPlan>(planned);
    if (!confirmWarning(handle(), plan.question))
        return;
    // The window waits while the script is read, as long as it may be; no
    // message is handled meanwhile, so the pointer stays until it is set back.
    const HCURSOR before = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    const window_logic::RebuildOutcome outcome = window_logic::RebuildPlannedHistory(plan);
    ::SetCursor(before);
    if (outcome.rebuilt)
        showMessage(handle(), outcome.message);
    else
        showErrorReport(handle(), outcome.message);
}

void MainWindow::showDestinationMenu(LPARAM at) {
    HWND grid = control(kGrid);
    POINT place{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (place.x == -1 && place.y == -1) {
        // From the keyboard: below the highlighted row, else at the list's corner.
        const int row = highlightedRow();
        RECT cell{};
        place = {0, 0};
        if (row >= 1) {
            ListView_EnsureVisible(grid, row - 1, FALSE);
            if (ListView_GetItemRect(grid, row - 1, &cell, LVIR_BOUNDS))
                place = {cell.left, cell.bottom};
        }
        ::ClientToScreen(grid, &place);
    } else {
        // A right click highlights the row it is on first.
        LVHITTESTINFO hit{};
        hit.pt = place;
        ::ScreenToClient(grid, &hit.pt);
        const int item = ListView_HitTest(grid, &hit);
        if (item >= 0)
            highlightRow(item + 1);
    }
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(kRebuildHistory),
                  wide(window_logic::kRebuildHistoryEntry).c_str());
    // The entry comes highlighted, so that Enter chooses it.
    ::PostMessageW(handle(), WM_KEYDOWN, VK_DOWN, 0);
    const int chosen =
        static_cast<int>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                          place.x, place.y, 0, handle(), nullptr));
    ::DestroyMenu(menu);
    if (chosen == kRebuildHistory)
        rebuildHistory();
}

void MainWindow::takeNetNameOf(int row) {
    setWindowText(control(kNetNameCombo), wideOfSjis(list_.Cell(kNetName, row)));
}

void MainWindow::startForwarding() {
    const std::optional<std::string> netName = sjisOf(windowText(control(kNetNameCombo)));
    const auto planned =
        window_logic::PlanRun(list_, utf8(windowText(control(kLogFileEdit))), netName, lastRun_);
    if (const auto* refusal = std::get_if<window_logic::StartRefusal>(&planned)) {
        showMessage(handle(), refusal->message);
        ::SetFocus(control(refusal->box == window_logic::StartRefusal::Box::kLogFile
                               ? kLogFileEdit
                               : kNetNameCombo));
        return;
    }
    forward(std::get<window_logic::RunPlan>(planned));
}

void MainWindow::setRunning(bool running) {
    running_ = running;
    for (int id = kRunGroup; id <= kDelete; ++id)
        ::EnableWindow(control(id), !running);
    ::EnableWindow(control(kStart), !running);
    showTargetButtons();
}

void MainWindow::forward(const window_logic::RunPlan& plan) {
    const RunSettings& settings = plan.settings;
    // What the run ends with is told over the status window.
    HWND over = statusWindow_->handle();
    RunSettings run = settings;
    codec::Utf8ToCp932 utf8Converter;
    run.utf8Converter = &utf8Converter;
    setRunning(true);
    statusWindow_->showRun(wide(plan.logFileText), wide(plan.scriptFileText));
    try {
        // The log chooses among the shipped and the user's host profiles.
        profiles::SetHostProfiles(run, std::nullopt);
        const RunResult result = Run(run, *statusWindow_);
        setRunning(false);
        lastRun_ = settings;
        statusWindow_->showRunEnd(&result);
        showMessage(over, ResultText(result));
    } catch (const RunError& error) {
        // The window stays: the user mends what the message names and
        // starts again.
        setRunning(false);
        // A run stopped on request has the report of what it did, and a
        // stop the user asked for is no failure.
        const bool stopped = window_logic::IsStopOnRequest(error);
        statusWindow_->showRunEnd(nullptr, stopped);
        const std::string text = window_logic::RunFailureMessage(error, settings);
        if (stopped)
            showMessage(over, text);
        else
            showErrorReport(over, text);
    } catch (...) {
        setRunning(false);
        statusWindow_->showRunEnd(nullptr);
        throw;
    }
}

void MainWindow::onCommand(int id) {
    switch (id) {
        case kStart:
            // Enter in the list edits the highlighted destination.
            if (::GetFocus() == control(kGrid))
                editDestination();
            else
                startForwarding();
            break;
        case kBrowseLog:
            browseForLog();
            break;
        case kNew:
            addDestination();
            break;
        case kEdit:
            editDestination();
            break;
        case kDelete:
            deleteDestination();
            break;
        case kQuit:
            ::SendMessageW(handle(), WM_CLOSE, 0, 0);
            break;
        case kAbout:
            aboutBox_->showModal();
            break;
        case kHelp:
            helpWindow_->openContents(helpFile_);
            break;
        default:
            break;
    }
}

LRESULT MainWindow::onNotify(const NMHDR& header) {
    if (header.idFrom != kGrid)
        return 0;
    switch (header.code) {
        case LVN_ITEMCHANGED:
            showTargetButtons();
            break;
        case NM_DBLCLK: {
            // The net name of the row double-clicked; below the rows, none.
            const auto& activated = reinterpret_cast<const NMITEMACTIVATE&>(header);
            takeNetNameOf(activated.iItem + 1);
            break;
        }
        case LVN_KEYDOWN: {
            const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
            if (key.wVKey == VK_F2)
                editDestination();
            else if (key.wVKey == VK_DELETE)
                deleteDestination();
            break;
        }
        default:
            break;
    }
    return 0;
}

LRESULT MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (lParam == 0 && HIWORD(wParam) > 1)
                return 0;
            if (lParam != 0 && HIWORD(wParam) != BN_CLICKED)
                return 0;
            guarded(handle(), [&] { onCommand(LOWORD(wParam)); });
            return 0;
        case WM_NOTIFY:
            guarded(handle(), [&] { onNotify(*reinterpret_cast<NMHDR*>(lParam)); });
            return 0;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) != control(kGrid) || running_)
                return Window::onMessage(message, wParam, lParam);
            guarded(handle(), [&] { showDestinationMenu(lParam); });
            return 0;
        case WM_SIZE:
            layOut(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_GETMINMAXINFO: {
            // Never smaller than the size that shows every control.
            auto* least = reinterpret_cast<MINMAXINFO*>(lParam);
            least->ptMinTrackSize = {kWindow.width, kWindow.height};
            return 0;
        }
        case WM_DROPFILES: {
            const auto drop = reinterpret_cast<HDROP>(wParam);
            if (!running_ && ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
                std::vector<wchar_t> name(::DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
                ::DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size()));
                setWindowText(control(kLogFileEdit), name.data());
            }
            ::DragFinish(drop);
            return 0;
        }
        case WM_CLOSE:
            if (running_) {
                // The run stops behind its current entry; the user closes again then.
                statusWindow_->requestStop();
                return 0;
            }
            ::DestroyWindow(handle());
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace kuravel::win32ui
