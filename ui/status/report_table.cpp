#include "report_table.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "../toolkit/layout.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "report_model.h"

namespace kuravel::ui {

namespace {

constexpr int kLineColumn = 0;
// A table of more rows than this sorts under a busy pointer.
constexpr int kBusySortRows = 100000;
// The rows the column widths are fitted to: those at the top, where the
// window opens.
constexpr int kFittedRows = 200;
constexpr QSize kLeast(480, 240);
constexpr QSize kAtFirst(900, 400);
// What a style may add around the columns beyond the frame and a scroll bar.
constexpr int kSlack = 8;

}  // namespace

ReportTable::ReportTable(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(codec::fromCp932(texts::kReportCaption));
    model_ = new ReportModel(this);
    table_ = named(new QTableView(this), "reportTable");
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    // The view's own sorting would sort at once; sortBy() shows a busy
    // pointer first.
    table_->setSortingEnabled(false);
    QHeaderView* heading = table_->horizontalHeader();
    heading->setSectionsClickable(true);
    heading->setSortIndicatorShown(true);
    heading->setSortIndicator(kLineColumn, Qt::AscendingOrder);
    heading->setStretchLastSection(true);
    heading->setResizeContentsPrecision(kFittedRows);
    connect(heading, &QHeaderView::sectionClicked, this, &ReportTable::sortBy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    setMinimumSize(kLeast);
    resize(kAtFirst);
    keepOnScreen(this);
}

void ReportTable::showRows(std::shared_ptr<const ReportRows> rows) {
    model_->setRows(std::move(rows));
    // In log order again, whichever heading was clicked last.
    sortColumn_ = kLineColumn;
    sortOrder_ = Qt::AscendingOrder;
    table_->horizontalHeader()->setSortIndicator(kLineColumn, Qt::AscendingOrder);
    table_->resizeColumnsToContents();
    // Wide enough for every column, as far as the screen allows.
    int width = table_->frameWidth() * 2 +
                table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + kSlack;
    for (int column = 0; column < model_->columnCount(); ++column)
        width += table_->columnWidth(column);
    width += layout()->contentsMargins().left() + layout()->contentsMargins().right();
    if (QScreen* screen = this->screen())
        width = std::min(width, screen->availableGeometry().width() - 16);
    if (!isVisible())
        resize(std::max(width, kLeast.width()), height());
    table_->scrollToTop();
    table_->horizontalScrollBar()->setValue(0);
    if (model_->rowCount() > 0)
        table_->setCurrentIndex(model_->index(0, 0));
    show();
    raise();
    activateWindow();
}

void ReportTable::sortBy(int column) {
    // A click on the heading sorted by turns up and down.
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder;
    sortColumn_ = column;
    table_->horizontalHeader()->setSortIndicator(column, sortOrder_);
    const bool busy = model_->rowCount() > kBusySortRows;
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    model_->sort(column, sortOrder_);
    if (busy)
        QGuiApplication::restoreOverrideCursor();
}

void ReportTable::clear() {
    hide();
    model_->setRows(nullptr);
}

}  // namespace kuravel::ui
