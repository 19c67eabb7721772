#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QWidget>

#include "destination_grid_model.h"
#include "destination_list.h"
#include "forms.h"
#include "run.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kuravel::ui {

class HelpWindow;
class SjisComboBox;
class OpenFileDialog;
class TextGrid;

// The main window: on the left the log file and the destination of a run and
// its Start button, on the right the destination list with New, Edit and
// Delete. Closing it ends the program.
class MainWindow : public QWidget {
    Q_OBJECT

  public:
    // Creates the window and runs loadDestinations, which loads the destination
    // list file beside the executable.
    MainWindow(const Forms& forms, const std::filesystem::path& executablePath);
    ~MainWindow() override;

    // ---- controls, by their designer names
    QGroupBox* runGroup;
    QLabel* logFileLabel;
    QLineEdit* logFileEdit;
    QPushButton* browseLogButton;
    QLabel* netNameLabel;
    SjisComboBox* netNameCombo;
    QPushButton* startButton;
    QPushButton* quitButton;
    QPushButton* aboutButton;
    QPushButton* helpButton;
    QGroupBox* destinationsGroup;
    QLabel* destinationCountLabel;
    TextGrid* destinationGrid;
    QPushButton* newButton;
    QPushButton* editButton;
    QPushButton* deleteButton;
    OpenFileDialog* logFileDialog;

    // The grid cell under the pointer at the last mouse-button release over
    // the grid; -1 for a coordinate beyond the cells.
    int clickedCol = 0;
    int clickedRow = 0;

    // ---- event handlers; each may throw, the toolkit reports what escapes
    void loadDestinations();
    void browseForLog();       // browse for the log file
    void addDestination();     // new destination
    void editDestination();    // edit the remembered row
    void deleteDestination();  // delete the remembered row
    void rememberCell(Qt::MouseButton button, QPoint pos);
    void takeClickedNetName();
    void startForwarding();  // Start
    void quit();             // quit
    void showAbout();        // About
    void showHelp();         // help
    // Writes the destination list file from rows 1 to DestCount.
    void saveDestinations();

    // What the run reads of this window.
    const DestinationGridModel& destinations() const { return grid_; }
    // netNameCombo's text as Shift-JIS; nothing when CP932 cannot hold it.
    std::optional<std::string> chosenNetName() const;

    const std::filesystem::path& listFilePath() const { return listFile_.path(); }
    const std::filesystem::path& helpFilePath() const { return helpFilePath_; }
    HelpWindow* helpWindow() const { return help_; }

  signals:
    // The window was closed, which ends the program.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void createControls();
    void bindHandlers();
    void rebuildComboBoxList();
    void showCount(std::string_view captionOpen);
    // A text typed by the user as Shift-JIS; shows the refusal and gives
    // nothing when CP932 cannot hold it.
    std::optional<std::string> typedText(const std::optional<std::string>& bytes,
                                         std::string_view fieldName);

    const Forms& forms_;
    DestinationGridModel grid_;
    DestinationListFile listFile_;
    std::filesystem::path helpFilePath_;
    HelpWindow* help_;
};

}  // namespace kuravel::ui
