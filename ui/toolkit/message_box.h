#pragma once

#include <string_view>

#include <QString>

class QWidget;

// The program's message boxes: Qt's QMessageBox with the program's button
// texts. Each is modal and returns when it is answered.
namespace kuravel::ui {

// The application's title, which the plain message boxes carry.
QString applicationTitle();

// A plain message with an OK button.
void showMessage(QWidget* parent, const QString& text);

// A failure the program goes on after: its text with an OK button and a stop
// icon.
void showErrorReport(QWidget* parent, const QString& text);

// The warning box: title "警告", exclamation icon, buttons "OK" and "キャンセル".
// True when OK was pressed.
bool confirmWarning(QWidget* parent, const QString& text);

// The refusal of a text that holds a character Shift-JIS (CP932) cannot hold,
// naming the field (Shift-JIS) it was typed or chosen into.
void refuseNotShiftJis(QWidget* parent, std::string_view sjisFieldName);

}  // namespace kuravel::ui
