/*
 * Presents the destination list to a Qt view and announces changes to it. Callers use grid rows,
 * where row 0 is the heading, while the view uses model rows that are one less; setCell(), data()
 * and headerData() convert between them. Row signals follow the number of rows shown, not the
 * number of destinations.
 */
#include "destination_grid_model.h"

#include <algorithm>

#include "cp932.h"

namespace kuravel::ui {

DestinationGridModel::DestinationGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int DestinationGridModel::rowsShownFor(int destCount) {
    return std::max(kDestinationRowsShown, destCount);
}

void DestinationGridModel::setCount(int count) {
    // Only a change in the rows shown is announced. Going from 3 to 4 destinations leaves 15 rows
    // and sends nothing; going from 15 to 16 inserts model row 15.
    const int shown = rowsShownFor(list_.DestCount());
    const int wanted = rowsShownFor(count);
    if (wanted > shown)
        beginInsertRows({}, shown, wanted - 1);
    else if (wanted < shown)
        beginRemoveRows({}, wanted, shown - 1);
    // The count must change between the begin and end calls, because rowCount() is computed from
    // it.
    list_.setDestCount(count);
    if (wanted > shown)
        endInsertRows();
    else if (wanted < shown)
        endRemoveRows();
}

std::string_view DestinationGridModel::cell(int col, int row) const {
    if (col < 0 || col >= kDestColumns || row < 0)
        return {};
    return list_.Cell(col, row);
}

void DestinationGridModel::setCell(int col, int row, std::string_view text) {
    list_.setCell(col, row, text);
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else if (row - 1 < rowCount()) {
        const QModelIndex at = index(row - 1, col);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }
}

void DestinationGridModel::changeWhole(const std::function<void(DestinationList&)>& change) {
    beginResetModel();
    try {
        change(list_);
    } catch (...) {
        // A reset left open would keep attached views waiting, so it is closed before the
        // exception goes on.
        endResetModel();
        throw;
    }
    endResetModel();
}

int DestinationGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowsShownFor(list_.DestCount());
}

int DestinationGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDestColumns;
}

QVariant DestinationGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return codec::fromCp932(cell(index.column(), index.row() + 1));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant DestinationGridModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return codec::fromCp932(cell(section, 0));
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace kuravel::ui
