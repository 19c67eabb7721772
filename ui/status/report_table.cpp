#include "report_table.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "../toolkit/layout.h"
#include "../ui_texts.h"
#include "cp932.h"

namespace kuravel::ui {

namespace {

// The columns that hold numbers, sorted as numbers.
constexpr std::size_t kLineColumn = 0, kBoardColumn = 2, kNumberColumn = 3;

QTableWidgetItem* cell(std::size_t column, const std::string& text) {
    auto* item = new QTableWidgetItem;
    if (column == kLineColumn || column == kBoardColumn || column == kNumberColumn)
        item->setData(Qt::DisplayRole, QString::fromStdString(text).toLongLong());
    else
        item->setData(Qt::DisplayRole, QString::fromStdString(text));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

ReportTable::ReportTable(QWidget* parent) : QDialog(parent) {
    setWindowTitle(codec::fromCp932(texts::kReportCaption));
    table_ = named(new QTableWidget(this), "reportTable");
    QStringList headings;
    for (const std::string_view name : report::kColumnNames)
        headings << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    table_->setColumnCount(static_cast<int>(headings.size()));
    table_->setHorizontalHeaderLabels(headings);
    table_->verticalHeader()->hide();
    table_->setSortingEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    resize(900, 400);
}

void ReportTable::showRows(const std::vector<report::RowFields>& rows) {
    // Filled unsorted, so that each row stays where it is put.
    table_->setSortingEnabled(false);
    table_->clearContents();
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            table_->setItem(static_cast<int>(row), static_cast<int>(column),
                            cell(column, rows[row][column]));
    }
    table_->sortByColumn(static_cast<int>(kLineColumn), Qt::AscendingOrder);
    table_->setSortingEnabled(true);
    table_->resizeColumnsToContents();
    show();
    raise();
}

}  // namespace kuravel::ui
