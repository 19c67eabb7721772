#pragma once

#include <QPoint>
#include <QPointer>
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
// Tab and Ctrl+Tab leave the grid for the next control; the arrow keys move
// inside it.
class TextGrid : public QTableView {
    Q_OBJECT

  public:
    explicit TextGrid(QWidget* parent = nullptr);

    void setDefaultRowHeight(int height);

    // The cell under a point given in the grid's own coordinates.
    GridCell cellAt(QPoint pos) const;
    // A point inside a cell, in the grid's own coordinates (for a cell that is
    // scrolled out of view, a point outside the visible cells).
    QPoint cellCentre(GridCell cell) const;

  signals:
    // A mouse button, any of them, was pressed and released over the cells
    // (the heading row included, or beyond the last cell); a release over a
    // scroll bar or the grid's frame is none.
    void cellReleased(GridCell cell);
    // A double-click over the cells, on a cell or beyond the last one.
    void doubleClicked();
    // The grid's menu was asked for: by the right mouse button (its press
    // highlights the cell under it first), or by the keyboard, the menu key
    // or Shift+F10, for the highlighted cell. globalPos is where it opens:
    // at the pointer, or below the highlighted cell.
    void menuRequested(QPoint globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ctrl+Tab, which an item view takes for itself, leaves the grid as Tab
    // does.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // Below the highlighted cell, scrolled into view, in screen coordinates.
    QPoint belowCurrentCell();

    // The part of the grid (the cells' viewport or the heading's) that took
    // the press the next release belongs to.
    QPointer<QWidget> pressedOn_;
};

}  // namespace kuravel::ui
