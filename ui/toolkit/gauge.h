#pragma once

#include <QWidget>

namespace kuravel::ui {

// A horizontal bar from 0 to 100, black on white, with its percentage as text.
// The forwarding run sets it on the user-interface thread without returning to
// the event loop, so a new value is painted at once.
class Gauge : public QWidget {
    Q_OBJECT

  public:
    explicit Gauge(QWidget* parent = nullptr);

    int progress() const { return progress_; }
    // Takes a value from 0 to 100 (others are brought into that range) and
    // repaints at once when the value changed; an unchanged value paints nothing.
    void setProgress(int percent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int progress_ = 0;
};

}  // namespace kuravel::ui
