#pragma once

#include <QPoint>
#include <QTableView>

namespace kuravel::ui {

// The column and row of a grid cell; -1 for a coordinate beyond the last
// column or row.
struct GridCell {
    int col = -1;
    int row = -1;
    bool operator==(const GridCell&) const = default;
};

// A grid of text cells whose row 0 is a fixed heading row: the horizontal
// header shows it, so it stays in place while the rows below scroll. Grid rows
// 1 and up are the model's rows 0 and up. Cells are not editable by the user.
class TextGrid : public QTableView {
    Q_OBJECT

  public:
    explicit TextGrid(QWidget* parent = nullptr);

    void setColWidth(int col, int width) { setColumnWidth(col, width); }
    void setDefaultRowHeight(int height);

    // The cell under a point given in the grid's own coordinates.
    GridCell cellAt(QPoint pos) const;
    // A point inside a cell, in the grid's own coordinates (for a cell that is
    // scrolled out of view, a point outside the visible cells).
    QPoint cellCentre(GridCell cell) const;

  signals:
    // A mouse button, any of them, was released over the cells; pos is in
    // the grid's own coordinates.
    void mouseUp(Qt::MouseButton button, QPoint pos);
    // A double-click over the cells, on a cell or beyond the last one.
    void dblClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kuravel::ui
