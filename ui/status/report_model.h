#pragma once

#include <memory>
#include <vector>

#include <QAbstractTableModel>

#include "report_rows.h"

namespace kuravel::ui {

using window_logic::ReportRows;

// The report of a run as a table model: a row for every message the run
// recognised, the columns of kuravel-run's report (report_format.h) with the
// window's Japanese headings, kinds and fates (report_texts.h). The rows
// are shared, not copied, and a cell's text is decoded only when it is asked
// for. Sorting keeps the rows and orders an index of them.
class ReportModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit ReportModel(QObject* parent = nullptr);

    // Shows these rows in log order; null shows none.
    void setRows(std::shared_ptr<const ReportRows> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The numbers as numbers, the texts decoded from Shift-JIS.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Numbers by value, texts by their UTF-16 code units; rows that compare
    // equal keep their order, in either direction.
    void sort(int column, Qt::SortOrder order) override;

  private:
    QVariant cell(std::size_t row, int column) const;

    std::shared_ptr<const ReportRows> rows_;
    std::vector<int> order_;  // the stored row shown at each position
};

}  // namespace kuravel::ui
