#pragma once

#include <memory>

#include <QDialog>

#include "report_rows.h"

class QTableView;

namespace kuravel::ui {

using window_logic::ReportRows;

class ReportModel;

// The report of a run as a table: a row for every message header the run
// recognised, the columns of kuravel-run's report, sorted by a click on a
// column's heading.
class ReportTable : public QDialog {
    Q_OBJECT

  public:
    explicit ReportTable(QWidget* parent);

    // Shows these rows, in log order, and the window.
    void showRows(std::shared_ptr<const ReportRows> rows);
    // Hides the window and lets go of the rows it showed.
    void clear();

    QTableView* table() const { return table_; }

  private:
    ReportModel* model_;
    QTableView* table_;
};

}  // namespace kuravel::ui
