/*
 * Serves shared report rows to a view through order_, which maps each shown position to a stored
 * row. data() translates the position and cell() builds the value from the stored row, so a sort
 * permutes order_ alone. setRows() starts again from the identity order, while sort() rearranges
 * whatever order is current, so an earlier sort still decides between equal keys.
 */
#include "report_model.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "cp932.h"
#include "report_format.h"
#include "report_texts.h"

namespace kuravel::ui {

namespace {

// The values are the model's column numbers, so they must run in the order of kReportHeadings,
// which headerData() indexes by the same number.
enum Column : int {
    kLine,
    kKind,
    kBoard,
    kNumber,
    kSender,
    kDate,
    kSubject,
    kFate,
    kTo,
};

bool isNumberColumn(int column) {
    return column == kLine || column == kBoard || column == kNumber;
}

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The stored rows in an order, sorted stably by one key each.
template <typename Key>
void sortByKeys(std::vector<int>& order, const std::vector<Key>& keys, Qt::SortOrder direction) {
    // Descending swaps the operands instead of reversing an ascending result, which would also
    // reverse rows with equal keys.
    if (direction == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[a] < keys[b]; });
    else
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[b] < keys[a]; });
}

}  // namespace

ReportModel::ReportModel(QObject* parent) : QAbstractTableModel(parent) {}

// Null rows leave order_ empty; data() and sort() then return before they reach rows_.
void ReportModel::setRows(std::shared_ptr<const ReportRows> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    order_.resize(rows_ ? rows_->size() : 0);
    std::iota(order_.begin(), order_.end(), 0);
    endResetModel();
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(report::kColumnNames.size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return cell(static_cast<std::size_t>(order_[static_cast<std::size_t>(index.row())]),
                index.column());
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(
        std::string(window_logic::kReportHeadings[static_cast<std::size_t>(section)]));
}

// Here row is a stored row, not a shown position: sort() passes stored rows too when it builds its
// keys.
QVariant ReportModel::cell(std::size_t row, int column) const {
    const ReportRows::Row& fields = rows_->row(row);
    switch (column) {
        case kLine:
            return QVariant::fromValue<qlonglong>(fields.line);
        case kKind:
            return utf8(window_logic::KindText(fields.isPrivate));
        case kBoard:
            return QVariant::fromValue<qlonglong>(fields.board);
        case kNumber:
            return QVariant::fromValue<qlonglong>(fields.number);
        case kSender:
            return codec::fromCp932(rows_->text(row, ReportRows::Text::kSender));
        case kDate:
            return codec::fromCp932(rows_->text(row, ReportRows::Text::kDate));
        case kSubject:
            return codec::fromCp932(rows_->text(row, ReportRows::Text::kSubject));
        case kFate:
            return utf8(window_logic::FateText(fields.fate));
        case kTo:
            return codec::fromCp932(rows_->text(row, ReportRows::Text::kTo)) +
                   utf8(window_logic::ToColumnSuffix(fields.fate));
        default:
            return {};
    }
}

void ReportModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount() || order_.empty())
        return;
    // Emitted before persistentIndexList() is read, since a selection model may save its ranges as
    // persistent indexes in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> before = order_;
    if (isNumberColumn(column)) {
        // Keys are indexed by stored row, matching the values in order_. Compared as numbers, 9
        // comes before 10; as text it would come after.
        std::vector<qlonglong> keys(rows_->size());
        for (std::size_t row = 0; row < keys.size(); ++row)
            keys[row] = cell(row, column).toLongLong();
        sortByKeys(order_, keys, order);
    } else {
        // Each text is built once here rather than again in every comparison.
        std::vector<QString> keys(rows_->size());
        for (std::size_t row = 0; row < keys.size(); ++row)
            keys[row] = cell(row, column).toString();
        sortByKeys(order_, keys, order);
    }

    // The selection and the current cell stay on the rows they were on.
    std::vector<int> positionOf(order_.size());
    // Inverts order_: with before {0, 1, 2} and order_ {2, 0, 1}, positionOf is {1, 2, 0}, so an
    // index at position 0 held stored row 0 and moves to position 1.
    for (std::size_t position = 0; position < order_.size(); ++position)
        positionOf[static_cast<std::size_t>(order_[position])] = static_cast<int>(position);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        const int stored = before[static_cast<std::size_t>(index.row())];
        to << this->index(positionOf[static_cast<std::size_t>(stored)], index.column());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace kuravel::ui
