#pragma once

#include <QWidget>

#include "forms.h"
#include <filesystem>

#include "run.h"

class QLabel;
class QPushButton;

namespace kuravel::ui {

class TBevel;
class TGauge;

// The run's progress, shown in the status window's gauge.
class StatusRunHost : public RunObserver {
  public:
    explicit StatusRunHost(TResultForm& form) : form_(form) {}
    void progress(int percent) override;

  private:
    TResultForm& form_;
};

// The status window: the log file and the upload script of a run and the
// run's progress. Its "閉じる" button does nothing; the frame's close box
// hides the window.
class TResultForm : public QWidget {
    Q_OBJECT

  public:
    TResultForm(const Forms& forms, QWidget* parent);

    // ---- controls, by their designer names
    TBevel* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    TBevel* Bevel2;
    QLabel* Label3;
    QLabel* Label4;
    TGauge* Gauge1;
    QPushButton* BitBtn2;

    // The run setup: takes the chosen destination's settings from the main
    // window, runs the forwarding run on logFile and shows its result.
    // Throws RunError.
    void BitBtn1Click(const std::filesystem::path& logFile);

  private:
    const Forms& forms_;
    // The settings of the run before: a destination row without a format
    // name keeps its format, and a net name no row has keeps them all.
    RunSettings previous_;
    StatusRunHost host_;
};

}  // namespace kuravel::ui
