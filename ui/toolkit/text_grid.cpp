/*
 * Turns a table view into a grid whose heading counts as row 0. The constructor fixes the look and
 * installs the grid as event filter on two viewports, the cells' and the heading's. The filter
 * remembers in pressedOn_ where a press landed, so that a release counts on that same part alone.
 * cellAt and cellCentre convert between points in the grid's coordinates and grid rows, which are
 * one more than the model's. Menu requests from mouse and keyboard both end in menuRequested.
 */
#include "text_grid.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kuravel::ui {

TextGrid::TextGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);

    verticalHeader()->hide();  // no fixed column
    QHeaderView* heading = horizontalHeader();
    heading->setSectionsClickable(false);
    heading->setHighlightSections(false);
    // Fixed stops the user from dragging the column edges; widths set by code still apply.
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    viewport()->installEventFilter(this);
    heading->viewport()->installEventFilter(this);
}

void TextGrid::setDefaultRowHeight(int height) {
    // The minimum follows the height, as a larger minimum could stand in the way of low rows. The
    // heading gets the same height because it is shown as row 0.
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

GridCell TextGrid::cellAt(QPoint pos) const {
    const QHeaderView* heading = horizontalHeader();
    // The heading is a child of the grid, so its geometry and pos share one coordinate system.
    // Right of the last column the result is {-1, 0}.
    if (heading->isVisible() && heading->geometry().contains(pos)) {
        const QPoint at = heading->viewport()->mapFrom(this, pos);
        return {heading->logicalIndexAt(at.x()), 0};
    }
    const QPoint at = viewport()->mapFrom(this, pos);
    const int row = rowAt(at.y());
    // A miss stays -1; adding 1 to it would name the heading. Model row 4 becomes grid row 5.
    return {columnAt(at.x()), row < 0 ? -1 : row + 1};
}

QPoint TextGrid::cellCentre(GridCell cell) const {
    const QHeaderView* heading = horizontalHeader();
    // A column 100 wide that starts at 40 gives x = 90.
    const int x = heading->sectionViewportPosition(cell.col) + columnWidth(cell.col) / 2;
    if (cell.row == 0)
        return heading->viewport()->mapTo(this, QPoint(x, heading->height() / 2));
    const int y = rowViewportPosition(cell.row - 1) + rowHeight(cell.row - 1) / 2;
    return viewport()->mapTo(this, QPoint(x, y));
}

void TextGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        // Shift+Tab can arrive as Backtab or as Tab with Shift held; both go back.
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        return;
    }
    // The menu key and Shift+F10, the keys users know for the menu; the
    // window system here makes a context menu event of neither.
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (shiftF10 || (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier)) {
        emit menuRequested(belowCurrentCell());
        return;
    }
    QTableView::keyPressEvent(event);
}

void TextGrid::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : belowCurrentCell());
    event->accept();
}

QPoint TextGrid::belowCurrentCell() {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return viewport()->mapToGlobal(QPoint(0, 0));
    // Scrolling moves the cell, so it has to come before visualRect is read.
    scrollTo(current);
    return viewport()->mapToGlobal(visualRect(current).bottomLeft());
}

bool TextGrid::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The scroll area also watches its scroll bars; only the cells' and the
    // heading's viewports are the cells.
    const bool cells = watched == viewport() || watched == horizontalHeader()->viewport();
    if (cells && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                  type == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* source = static_cast<QWidget*>(watched);
        const QPoint at = mouse->position().toPoint();
        // While a button is held the part pressed on takes every mouse event,
        // wherever the pointer is; only a release inside that part is on it.
        const bool inside = source->rect().contains(at);
        // A double-click event replaces the second press, so it records the part too. A
        // double-click on a cell thus gives cellReleased, doubleClicked and cellReleased again.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            pressedOn_ = inside ? source : nullptr;
        if (type == QEvent::MouseButtonRelease) {
            const bool onCells = inside && pressedOn_ == source;
            // Cleared before the signal, so a slot that runs its own event loop starts with no
            // press pending.
            pressedOn_ = nullptr;
            if (onCells)
                emit cellReleased(cellAt(source->mapTo(this, at)));
        } else if (type == QEvent::MouseButtonDblClick && inside) {
            emit doubleClicked();
        }
    }
    // The filter only watches: the event goes on to the base class, after the signals have gone
    // out.
    return QTableView::eventFilter(watched, event);
}

}  // namespace kuravel::ui
