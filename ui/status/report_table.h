#pragma once

#include <memory>

#include <QWidget>

#include "report_rows.h"

class QTableView;

namespace kuravel::ui {

using window_logic::ReportRows;

class ReportModel;

// The report of a run as a table, in an ordinary window of its own: a row
// for every message header the run recognised, the columns of kuravel-run's
// report with Japanese headings and fates, sorted by a click on a column's
// heading (with a busy pointer while a large table sorts).
class ReportTable : public QWidget {
    Q_OBJECT

  public:
    explicit ReportTable(QWidget* parent);

    // Shows these rows in log order from the first, its columns fitted to
    // their texts, and the window.
    void showRows(std::shared_ptr<const ReportRows> rows);
    // Hides the window and lets go of the rows it showed.
    void clear();

    QTableView* table() const { return table_; }

  private:
    void sortBy(int column);

    ReportModel* model_;
    QTableView* table_;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace kuravel::ui
