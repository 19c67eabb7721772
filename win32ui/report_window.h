#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report_rows.h"
#include "window.h"

namespace kuravel::win32ui {

using window_logic::ReportRows;

// 結果一覧: every message of the last run and what became of it, in a table
// that asks for the texts of the rows it shows only (the rows are decoded as
// they come into view). A click on a heading sorts by that column, by turns
// up and down. Escape and the close box hide it.
class ReportWindow : public Window {
  public:
    ReportWindow();
    void showRows(std::shared_ptr<const ReportRows> rows);
    void clear();

  protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    std::wstring cellText(std::size_t row, int column) const;
    void sortBy(int column);
    LRESULT onNotify(const NMHDR& header);

    HWND table_ = nullptr;
    std::shared_ptr<const ReportRows> rows_;
    std::vector<std::size_t> order_;  // the stored rows in the shown order
    int sortColumn_ = 0;
    bool ascending_ = true;
    std::wstring shownText_;  // the cell the table asked for last
};

}  // namespace kuravel::win32ui
