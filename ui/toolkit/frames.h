#pragma once

#include <QFrame>

namespace kuravel::ui {

// A sunken box frame drawn around other controls; it holds none of them.
class TBevel : public QFrame {
    Q_OBJECT

  public:
    explicit TBevel(QWidget* parent = nullptr);
};

// A panel with a sunken outer and a raised inner bevel.
class TPanel : public QWidget {
    Q_OBJECT

  public:
    explicit TPanel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kuravel::ui
