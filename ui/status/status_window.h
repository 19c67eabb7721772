#pragma once

#include <QWidget>

#include <filesystem>
#include "forms.h"

#include "run.h"

class QLabel;
class QPushButton;

namespace kuravel::ui {

class SunkenFrame;
class Gauge;

// The run's progress, shown in the status window's gauge.
class StatusRunHost : public RunObserver {
  public:
    explicit StatusRunHost(StatusWindow& form) : form_(form) {}
    void progress(int percent) override;

  private:
    StatusWindow& form_;
};

// The status window: the log file and the upload script of a run and the
// run's progress. Its "閉じる" button does nothing; the frame's close box
// hides the window.
class StatusWindow : public QWidget {
    Q_OBJECT

  public:
    StatusWindow(const Forms& forms, QWidget* parent);

    // ---- controls, by their designer names
    SunkenFrame* logFileFrame;
    QLabel* logFileCaption;
    QLabel* logFileLabel;
    SunkenFrame* scriptFileFrame;
    QLabel* scriptFileCaption;
    QLabel* scriptFileLabel;
    Gauge* gauge;
    QPushButton* closeButton;

    // The run setup: takes the chosen destination's settings from the main
    // window, runs the forwarding run on logFile and shows its result.
    // Throws RunError.
    void runForwarding(const std::filesystem::path& logFile);

  private:
    const Forms& forms_;
    // The settings of the run before: a destination row without a format
    // name keeps its format, and a net name no row has keeps them all.
    RunSettings previous_;
    StatusRunHost host_;
};

}  // namespace kuravel::ui
