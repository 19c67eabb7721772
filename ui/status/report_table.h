#pragma once

#include <vector>

#include <QDialog>

#include "report_format.h"

class QTableWidget;

namespace kuravel::ui {

// The report of a run as a table: a row for every message header the run
// recognised, the columns of kuravel-run's report, sorted by a click on a
// column's heading.
class ReportTable : public QDialog {
    Q_OBJECT

  public:
    explicit ReportTable(QWidget* parent);

    // Fills the table with these rows, in log order, and shows it.
    void showRows(const std::vector<report::RowFields>& rows);

    QTableWidget* table() const { return table_; }

  private:
    QTableWidget* table_;
};

}  // namespace kuravel::ui
