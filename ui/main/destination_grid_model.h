#pragma once

#include <functional>
#include <string_view>

#include <QAbstractTableModel>

#include "destination_list.h"

namespace kuravel::ui {

// The destination list as the main window's grid shows it. The model holds
// the list itself; there is no other copy. Grid row 0 (the headings) is the
// grid's heading row, grid rows 1 and up are the model's rows 0 and up. The
// grid shows the heading row and 15 destination rows, and one more row for
// each destination beyond 15, so every destination has a row Edit and Delete
// can reach.
class DestinationGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int kDestinationRowsShown = 15;

    explicit DestinationGridModel(QObject* parent = nullptr);

    const DestinationList& list() const { return list_; }
    int count() const { return list_.DestCount(); }
    void setCount(int count);

    // A cell by grid column and row; a cell outside the list reads as empty.
    std::string_view cell(int col, int row) const;
    void setCell(int col, int row, std::string_view text);

    // Lets change() work on the whole list at once (the load), then shows the
    // result, also when change() throws.
    void changeWhole(const std::function<void(DestinationList&)>& change);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    static int rowsShownFor(int destCount);

    DestinationList list_;
};

}  // namespace kuravel::ui
