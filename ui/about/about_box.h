#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kuravel::ui {

class BevelPanel;

// The About box: the program's picture, name, version and copyright.
class AboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent);

    // ---- controls, by their designer names
    BevelPanel* panel;
    QLabel* picture;
    QLabel* productNameLabel;
    QLabel* versionLabel;
    QLabel* copyrightLabel;
    QPushButton* okButton;

  protected:
    // Centred on the screen, the focus on OK.
    void showEvent(QShowEvent* event) override;
};

}  // namespace kuravel::ui
