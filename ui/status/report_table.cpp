/*
 * Wraps a report model in a sortable table inside a dialog. The rows come in with showRows() and
 * are shared with the model until clear() or the next rows replace them.
 */
#include "report_table.h"

#include <utility>

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "../toolkit/layout.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "report_model.h"

namespace kuravel::ui {

namespace {

// Has to equal kLine in the model's own column list.
constexpr int kLineColumn = 0;

}  // namespace

ReportTable::ReportTable(QWidget* parent) : QDialog(parent) {
    setWindowTitle(codec::fromCp932(texts::kReportCaption));
    model_ = new ReportModel(this);
    table_ = named(new QTableView(this), "reportTable");
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    // From here on a click on a heading calls the model's sort().
    table_->setSortingEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    resize(900, 400);
}

void ReportTable::showRows(std::shared_ptr<const ReportRows> rows) {
    model_->setRows(std::move(rows));
    // In log order again, whichever heading was clicked last.
    table_->sortByColumn(kLineColumn, Qt::AscendingOrder);
    // Comes after the new rows are set, since the widths are measured from their contents.
    table_->resizeColumnsToContents();
    show();
    raise();
}

void ReportTable::clear() {
    hide();
    model_->setRows(nullptr);
}

}  // namespace kuravel::ui
