#pragma once

#include <QLabel>

namespace kuravel::ui {

// A label for a path: a text wider than the label shows its beginning and
// end with "…" between them, and the whole text as its tooltip. text() is
// always the whole text; the label asks for no width of its own.
class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setPath(const QString& text);
    // The text as it is drawn now.
    QString shownText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kuravel::ui
