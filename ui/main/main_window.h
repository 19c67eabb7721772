#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QWidget>

#include "../toolkit/text_grid.h"
#include "destination_entry.h"
#include "destination_grid_model.h"
#include "destination_list.h"
#include "run.h"
#include "run_start.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;

namespace kuravel::ui {

class AboutBox;
class DestinationDialog;
class HelpWindow;
class OpenFileChooser;
class SjisComboBox;
class StatusWindow;
class TextGrid;
using window_logic::DestinationEntry;

// The main window: on the left the log file and the destination of a run and
// its Start button, on the right the destination list with New, Edit and
// Delete, and the list's menu (right mouse button, the menu key or Shift+F10)
// that makes a destination's forwarding history again. It owns the
// program's other windows. Closing it ends the program.
class MainWindow : public QWidget {
    Q_OBJECT

  public:
    // Creates the window and its dialogs and loads the destination list from
    // listFile; the help file is helpFile.
    MainWindow(std::filesystem::path listFile, std::filesystem::path helpFile);
    ~MainWindow() override;

    const DestinationGridModel& destinations() const { return grid_; }
    // The grid cell of the last mouse-button release over the cells, which a
    // double-click takes the net name of; -1 for a coordinate beyond them. At
    // first the heading of column 0.
    int clickedCol() const { return clickedCol_; }
    int clickedRow() const { return clickedRow_; }

    const std::filesystem::path& listFilePath() const { return listFile_.path(); }
    const std::filesystem::path& helpFilePath() const { return helpFile_; }

  signals:
    // The window was closed, which ends the program.
    void closed();

  private slots:
    void browseForLog();
    void addDestination();
    void editDestination();
    void deleteDestination();
    // Makes the highlighted destination's history again from its script,
    // after the question.
    void rebuildHistory();
    void rememberCell(const GridCell& cell);
    void takeClickedNetName();
    void startForwarding();
    void showAbout();
    void showHelp();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createControls();
    // The plain path of the first local file a drag brings, or empty.
    static QString droppedFile(const QMimeData* data);
    // A layout that grows with the window; its least size shows every control.
    void layOut();
    void loadDestinations();
    // Writes the list file; false, after telling the user, when it failed.
    bool saveDestinations();
    // The run itself, and what it returns or throws shown to the user.
    void forward(const window_logic::RunPlan& plan);
    // While a run goes on, the window takes no input but its close box,
    // which asks the run to stop.
    void setRunning(bool running);
    // The grid row of the highlighted cell (1 for the first destination), or
    // 0; Edit and Delete act on it.
    int highlightedRow() const;
    void highlightRow(int row);
    // Edit and Delete can be pressed while a destination is highlighted.
    void showTargetButtons();
    void setRow(int row, const DestinationEntry& entry);
    void rebuildNetNameList();
    void showCount();

    QGroupBox* runGroup_;
    QLabel* logFileLabel_;
    QLineEdit* logFileEdit_;
    QPushButton* browseLogButton_;
    QLabel* netNameLabel_;
    SjisComboBox* netNameCombo_;
    QPushButton* startButton_;
    QPushButton* quitButton_;
    QPushButton* aboutButton_;
    QPushButton* helpButton_;
    QGroupBox* destinationsGroup_;
    QLabel* destinationCountLabel_;
    TextGrid* destinationGrid_;
    QPushButton* newButton_;
    QPushButton* editButton_;
    QPushButton* deleteButton_;
    QMenu* destinationMenu_;
    QAction* rebuildHistoryAction_;

    int clickedCol_ = 0;
    int clickedRow_ = 0;
    bool running_ = false;

    DestinationGridModel grid_;
    DestinationListFile listFile_;
    std::filesystem::path helpFile_;
    // The settings of the run before: a destination row without a format
    // name keeps its format.
    RunSettings lastRun_;

    std::unique_ptr<OpenFileChooser> logFileChooser_;
    DestinationDialog* destinationDialog_;
    StatusWindow* statusWindow_;
    AboutBox* aboutBox_;
    HelpWindow* helpWindow_;
};

}  // namespace kuravel::ui
