#include "report_window.h"

#include <algorithm>
#include <array>
#include <numeric>

#include <commctrl.h>

#include "../ui/ui_texts.h"
#include "report_texts.h"
#include "wide_text.h"

namespace kuravel::win32ui {

namespace {

enum Column : int { kLine, kKind, kBoard, kNumber, kSender, kDate, kSubject, kFate, kTo };

constexpr int kTableId = 100;
// Together within the table's width, less its vertical scroll bar, so that
// every column shows when the window opens.
constexpr std::array<int, window_logic::kReportHeadings.size()> kColumnWidths = {
    50, 50, 50, 50, 90, 140, 190, 150, 90};

bool isNumberColumn(int column) {
    return column == kLine || column == kBoard || column == kNumber;
}

ReportRows::Text textOf(int column) {
    switch (column) {
        case kSender:
            return ReportRows::Text::kSender;
        case kDate:
            return ReportRows::Text::kDate;
        case kSubject:
            return ReportRows::Text::kSubject;
        default:
            return ReportRows::Text::kTo;
    }
}

std::int64_t numberOf(const ReportRows::Row& row, int column) {
    switch (column) {
        case kBoard:
            return row.board;
        case kNumber:
            return row.number;
        default:
            return row.line;
    }
}

}  // namespace

ReportWindow::ReportWindow() {
    create(L"KuravelReportWindow", wideOfSjis(ui::texts::kReportCaption), WS_OVERLAPPEDWINDOW,
           {120, 160, 900, 400}, nullptr);
    table_ = addControl(WC_LISTVIEWW, L"",
                        LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP,
                        {0, 0, 884, 360}, kTableId, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(table_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (std::size_t i = 0; i < window_logic::kReportHeadings.size(); ++i) {
        std::wstring heading = wide(window_logic::kReportHeadings[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = isNumberColumn(static_cast<int>(i)) ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = kColumnWidths[i];
        column.pszText = heading.data();
        ::SendMessageW(table_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

void ReportWindow::clear() {
    rows_.reset();
    order_.clear();
    ListView_SetItemCountEx(table_, 0, 0);
}

void ReportWindow::showRows(std::shared_ptr<const ReportRows> rows) {
    rows_ = std::move(rows);
    order_.resize(rows_->size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    // In log order again, whichever heading was clicked last.
    sortColumn_ = kLine;
    ascending_ = true;
    ListView_SetItemCountEx(table_, static_cast<int>(order_.size()), 0);
    if (!order_.empty()) {
        ListView_SetItemState(table_, 0, LVIS_FOCUSED | LVIS_SELECTED,
                              LVIS_FOCUSED | LVIS_SELECTED);
        ListView_EnsureVisible(table_, 0, FALSE);
    }
    ::InvalidateRect(table_, nullptr, TRUE);
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(handle());
    ::SetFocus(table_);
}

std::wstring ReportWindow::cellText(std::size_t row, int column) const {
    const ReportRows::Row& fields = rows_->row(row);
    switch (column) {
        case kLine:
        case kBoard:
        case kNumber:
            return std::to_wstring(numberOf(fields, column));
        case kKind:
            return wide(window_logic::KindText(fields.isPrivate));
        case kFate:
            return wide(window_logic::FateText(fields.fate));
        default:
            return wideOfSjis(rows_->text(row, textOf(column)));
    }
}

void ReportWindow::sortBy(int column) {
    if (!rows_)
        return;
    ascending_ = !(column == sortColumn_ && ascending_);
    sortColumn_ = column;
    const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    const auto inOrder = [this](auto less) {
        if (ascending_)
            std::stable_sort(order_.begin(), order_.end(), less);
        else
            std::stable_sort(order_.begin(), order_.end(),
                             [&](std::size_t a, std::size_t b) { return less(b, a); });
    };
    if (isNumberColumn(column)) {
        inOrder([&](std::size_t a, std::size_t b) {
            return numberOf(rows_->row(a), column) < numberOf(rows_->row(b), column);
        });
    } else {
        // Each row's text decoded once for the comparisons.
        std::vector<std::wstring> keys(rows_->size());
        for (std::size_t row = 0; row < keys.size(); ++row)
            keys[row] = cellText(row, column);
        inOrder([&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    }
    ::SetCursor(previous);
    ::InvalidateRect(table_, nullptr, TRUE);
}

LRESULT ReportWindow::onNotify(const NMHDR& header) {
    if (header.idFrom != kTableId)
        return 0;
    if (header.code == LVN_GETDISPINFOW) {
        auto& info = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header));
        if ((info.item.mask & LVIF_TEXT) == 0 || !rows_ || info.item.iItem < 0 ||
            static_cast<std::size_t>(info.item.iItem) >= order_.size())
            return 0;
        shownText_ =
            cellText(order_[static_cast<std::size_t>(info.item.iItem)], info.item.iSubItem);
        info.item.pszText = shownText_.data();
        return 0;
    }
    if (header.code == LVN_COLUMNCLICK) {
        const auto& view = reinterpret_cast<const NMLISTVIEW&>(header);
        sortBy(view.iSubItem);
    }
    return 0;
}

LRESULT ReportWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            ::MoveWindow(table_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_NOTIFY: {
            LRESULT answer = 0;
            guarded(handle(), [&] { answer = onNotify(*reinterpret_cast<NMHDR*>(lParam)); });
            return answer;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL)
                ::ShowWindow(handle(), SW_HIDE);
            return 0;
        case WM_CLOSE:
            ::ShowWindow(handle(), SW_HIDE);
            return 0;
        default:
            return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace kuravel::win32ui
