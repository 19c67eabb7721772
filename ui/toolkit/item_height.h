#pragma once

#include <QStyledItemDelegate>

namespace kuravel::ui {

// Gives every item of a list the same height.
class FixedItemHeight : public QStyledItemDelegate {
    Q_OBJECT

  public:
    FixedItemHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

  private:
    int height_;
};

}  // namespace kuravel::ui
