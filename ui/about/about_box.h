#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace kuravel::ui {

// The About box: the program's picture, name, version and copyright, and
// which destination list file the program keeps.
class AboutBox : public QDialog {
    Q_OBJECT

  public:
    AboutBox(const QString& listFile, QWidget* parent);

  protected:
    // Centred on the screen, the focus on OK.
    void showEvent(QShowEvent* event) override;

  private:
    QFrame* panel_;
    QLabel* picture_;
    QLabel* productNameLabel_;
    QLabel* versionLabel_;
    QLabel* copyrightLabel_;
    QLabel* listFileLabel_;
    QPushButton* okButton_;
};

}  // namespace kuravel::ui
