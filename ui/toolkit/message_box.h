#pragma once

#include <string_view>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

// The toolkit's message boxes. Each is modal and returns when it is answered.
namespace kuravel::ui {

// A message with an icon and a row of buttons, sized to its text before it is
// first shown.
class MessageBox : public QDialog {
    Q_OBJECT

  public:
    enum class Icon { None, Warning, Error };

    // escapeButton is also what closing the box by its frame answers.
    MessageBox(QWidget* parent, const QString& title, Icon icon, const QString& text,
               const QStringList& buttons, int defaultButton, int escapeButton);

    QString text() const { return text_; }
    Icon icon() const { return icon_; }
    const QList<QPushButton*>& buttons() const { return buttons_; }

    // Shows the box modally; the index of the button that answered it.
    int ask();

  private:
    QString text_;
    Icon icon_;
    QList<QPushButton*> buttons_;
    int answer_;
    int escapeButton_;
};

// The application's title, which the plain message boxes carry.
QString applicationTitle();

// A plain message with an OK button.
void showMessage(QWidget* parent, const QString& text);

// The report of an error that escaped an event handler: its text with an OK
// button and a stop icon.
void showErrorReport(QWidget* parent, const QString& text);

// The warning box: title "警告", exclamation icon, buttons "OK" and "ｷｬﾝｾﾙ".
// True when OK was pressed.
bool confirmWarning(QWidget* parent, const QString& text);

// The refusal of a text that holds a character Shift-JIS (CP932) cannot hold,
// naming the field (Shift-JIS) it was typed or chosen into.
void refuseNotShiftJis(QWidget* parent, std::string_view sjisFieldName);

}  // namespace kuravel::ui
