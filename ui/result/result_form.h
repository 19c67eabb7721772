#pragma once

#include <QWidget>

#include "forms.h"
#include "run_host.h"
#include "run_state.h"

class QLabel;
class QPushButton;

namespace kuravel::ui {

class TBevel;
class TGauge;

// What the run reports, shown in the status window: the gauge, and the
// result in a message box.
class StatusRunHost : public RunHost {
  public:
    explicit StatusRunHost(TResultForm& form) : form_(form) {}
    void setProgress(int percent) override;
    void showResult(std::string_view sjisMessage) override;

  private:
    TResultForm& form_;
};

// The status window: the log file and the upload script of a run and the
// run's progress. Its "閉じる" button does nothing; the frame's close box
// hides the window.
class TResultForm : public QWidget {
    Q_OBJECT

  public:
    // Becomes the run's host.
    TResultForm(RunState& state, const Forms& forms, QWidget* parent);

    // ---- controls, by their designer names
    TBevel* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    TBevel* Bevel2;
    QLabel* Label3;
    QLabel* Label4;
    TGauge* Gauge1;
    QPushButton* BitBtn2;

    // The run setup: measures the log, takes the chosen destination's
    // settings from the main window and runs the forwarding run. Throws
    // IoError and FatalError.
    void BitBtn1Click();

  private:
    RunState& state_;
    const Forms& forms_;
    StatusRunHost host_;
};

}  // namespace kuravel::ui
