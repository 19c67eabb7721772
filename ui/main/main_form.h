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
class QPushButton;

namespace kuravel::ui {

class HelpWindow;
class TComboBox;
class TEdit;
class TOpenDialog;
class TStringGrid;

// The main window: on the left the log file and the destination of a run and
// its Start button, on the right the destination list with New, Edit and
// Delete. Closing it ends the program.
class TMainForm : public QWidget {
    Q_OBJECT

  public:
    // Creates the window and runs FormCreate, which loads the destination
    // list file beside the executable.
    TMainForm(const Forms& forms, const std::filesystem::path& executablePath);
    ~TMainForm() override;

    // ---- controls, by their designer names
    QGroupBox* GroupBox1;
    QLabel* Label2;
    TEdit* Edit1;
    QPushButton* Button5;
    QLabel* Label3;
    TComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    TStringGrid* StringGrid1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    TOpenDialog* OpenDialog1;

    // The grid cell under the pointer at the last mouse-button release over
    // the grid; -1 for a coordinate beyond the cells.
    int SelCol = 0;
    int SelRow = 0;

    // ---- event handlers; each may throw, the toolkit reports what escapes
    void FormCreate();
    void Button5Click();  // browse for the log file
    void Button2Click();  // new destination
    void Button3Click();  // edit the remembered row
    void Button4Click();  // delete the remembered row
    void StringGrid1MouseUp(Qt::MouseButton button, QPoint pos);
    void StringGrid1DblClick();
    void BitBtn1Click();  // Start
    void BitBtn2Click();  // quit
    void BitBtn3Click();  // About
    void BitBtn4Click();  // help
    // Writes the destination list file from rows 1 to DestCount.
    void SaveBBS();

    // What the run reads of this window.
    const DestinationGridModel& destinations() const { return grid_; }
    // ComboBox1's text as Shift-JIS; nothing when CP932 cannot hold it.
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
