#pragma once

#include <QFrame>

namespace kuravel::ui {

// A sunken box frame drawn around other controls; it holds none of them.
class SunkenFrame : public QFrame {
    Q_OBJECT

  public:
    explicit SunkenFrame(QWidget* parent = nullptr);
};

// A panel with a sunken outer and a raised inner bevel.
class BevelPanel : public QWidget {
    Q_OBJECT

  public:
    explicit BevelPanel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kuravel::ui
