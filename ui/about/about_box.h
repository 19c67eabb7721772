#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kuravel::ui {

class TPanel;

// The About box: the program's picture, name, version and copyright.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* parent);

    // ---- controls, by their designer names
    TPanel* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QPushButton* OKButton;

  protected:
    // Centred on the screen, the focus on OK.
    void showEvent(QShowEvent* event) override;
};

}  // namespace kuravel::ui
