#include "message_box.h"

#include <string>

#include <QMessageBox>
#include <QPushButton>

#include "cp932.h"
#include "glyphs.h"
#include "ui_texts.h"

namespace kuravel::ui {

namespace {

// Shows a box with an OK button and, when asked, a Cancel button; true when
// OK answered it. Esc and the frame's close box answer Cancel, or OK when
// there is no Cancel.
bool ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
         bool withCancel) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(codec::fromCp932(texts::kOk), QMessageBox::AcceptRole);
    ok->setIcon(glyphs::ok());
    QPushButton* escape = ok;
    if (withCancel) {
        escape = box.addButton(codec::fromCp932(texts::kCancel), QMessageBox::RejectRole);
        escape->setIcon(glyphs::cancel());
    }
    box.setDefaultButton(ok);
    box.setEscapeButton(escape);
    box.exec();
    return box.clickedButton() == ok;
}

}  // namespace

QString applicationTitle() {
    return QStringLiteral("Kuravel");
}

void showMessage(QWidget* parent, const QString& text) {
    ask(parent, QMessageBox::NoIcon, applicationTitle(), text, false);
}

void showErrorReport(QWidget* parent, const QString& text) {
    ask(parent, QMessageBox::Critical, applicationTitle(), text, false);
}

bool confirmWarning(QWidget* parent, const QString& text) {
    return ask(parent, QMessageBox::Warning, codec::fromCp932(texts::kWarningTitle), text, true);
}

void refuseNotShiftJis(QWidget* parent, std::string_view sjisFieldName) {
    std::string message(texts::kNotShiftJisOpen);
    message += sjisFieldName;
    message += texts::kNotShiftJisClose;
    showMessage(parent, codec::fromCp932(message));
}

}  // namespace kuravel::ui
